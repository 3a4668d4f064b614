#pragma once

class MessageBoxes;
class FileDialogs;
class ProgramStarter;
class SettingsStore;
class Clipboard;
class Printer;
class ShellProperties;
class QuitFlag;
class PictureViews;
class Trash;

// The services every panel may need, as references. A panel takes only those it uses
// (e.g. `ViewerPanel(MessageBoxes&, FileDialogs&, Clipboard&)`); frmViewer hands them out.
struct Services {
    MessageBoxes& messages;
    FileDialogs& dialogs;
    ProgramStarter& programs;
    SettingsStore& settings;
    Clipboard& clipboard;
    Printer& printer;
    ShellProperties& shell;
    QuitFlag& quitting;   // raised when the program ends
    PictureViews& views;  // what the picture views share: their modal gate and their loads
    Trash& trash;
};
