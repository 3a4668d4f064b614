/*
 * Opens the explorer on the folder of a command-line file and previews it, keeping only the latest
 * failure of the listing, folder, drive and preview steps in one shared slot. The report runs
 * once, from the preview's completion, which may come after run() returns.
 */
#include "browse/ExplorerStartup.h"

#include "browse/BrowseLog.h"
#include "browse/ExplorerArgument.h"
#include "browse/ExplorerFileList.h"
#include "browse/ExplorerPanel.h"
#include "contracts/ShellPort.h"
#include "pictures/FailureLog.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/MessageBoxes.h"

#include <memory>
#include <optional>

ExplorerStartup::ExplorerStartup(ExplorerPanel& panel, ShellPort& shell, MessageBoxes& messages)
    : m_panel(panel), m_shell(shell), m_messages(messages)
{
}

void ExplorerStartup::run(const QString& commandLine, const QString& workingFolder, const QString& programFolder)
{
    namespace arg = explorerargument;
    // Kept by the report, which may come once the preview is decoded.
    auto lastError = std::make_shared<std::optional<VbError>>();
    const auto step = [lastError](const Status& status) {
        if (!status)
            *lastError = status.error();
    };
    // The report binds the panel, shell and messages themselves rather than this, and copies the
    // folder and command line, so it still works after this object is gone.
    auto report = [&panel = m_panel, &shell = m_shell, &messages = m_messages, lastError, programFolder, commandLine] {
        if (!*lastError)
            return;
        failure::told(lcBrowse(), "opening the file of the command line", commandLine, **lastError);
        messages.MsgBox((*lastError)->message(), msgbox::Buttons::Ok, msgbox::Icon::Critical);
        shell.setCaption(QStringLiteral("Nimbora -"));
        failure::stepOver(lcBrowse(), panel.Dir2->setPath(programFolder), "opening the program's folder");
    };

    // Nothing is split: two names on the command line are one path with a blank in it.
    m_panel.explorerFile = commandLine;
    // An empty command line leaves lastError empty, so the report returns at once and nothing is
    // shown or listed.
    if (commandLine.isEmpty()) {
        report();
        return;
    }
    m_panel.explorerFile = arg::resolved(arg::withoutQuotes(commandLine), workingFolder);
    const QString folder = arg::folderOf(m_panel.explorerFile);
    const QString listed = arg::listFolder(folder);
    step(m_panel.File1->setPath(listed));
    step(m_panel.Dir2->setPath(listed));
    step(m_panel.Drive2->setDrive(DriveListBox::volumeOf(folder)));
    m_shell.switchExplora();
    // The preview's own outcome is recorded before the report, so a failed decode outranks any
    // earlier step's failure.
    m_panel.ShowExplorerFile([step, report](const Status& shown) {
        step(shown);
        report();
    });
}
