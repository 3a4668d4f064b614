#pragma once

#include <QString>

class ExplorerPanel;
class MessageBoxes;
class ShellPort;

// Start-up with an argument: the explorer opens on the argument's folder with the file previewed.
// Every step goes on past a failure of its own; the last failure is reported once at the end,
// after which the caption is "Nimbora -" and the folder list is back at the program's folder.
// The preview is decoded on the pool, so the report may come after run() has returned; the
// panel, the shell and the messages must outlive it (this object need not).
class ExplorerStartup {
public:
    ExplorerStartup(ExplorerPanel& panel, ShellPort& shell, MessageBoxes& messages);

    // `commandLine` is the whole argument string; a relative path is taken from `workingFolder`.
    void run(const QString& commandLine, const QString& workingFolder, const QString& programFolder);

private:
    ExplorerPanel& m_panel;
    ShellPort& m_shell;
    MessageBoxes& m_messages;
};
