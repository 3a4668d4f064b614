#pragma once

class FileDialogs;
class MessageBoxes;
class PicturePool;
class PictureViews;
class QAction;
class QWidget;
class QuitFlag;

namespace wiring {

struct RotateServices {
    MessageBoxes& messages;
    FileDialogs& dialogs;
    QuitFlag& quitting;
    PicturePool& pool;
    PictureViews& views;
};

// "mnugvert" shows the rotation window; it builds no panel of its own.
void installRotate(QAction& mnugvert, RotateServices services, QWidget& owner);

}  // namespace wiring
