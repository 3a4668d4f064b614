/*
 * Runs the file and printer dialogs of the common dialog control through a FileDialogs backend.
 * Each Show call clears the cancel flag and builds its request from the public properties. On
 * success the chosen path goes into FileName; a cancel or an empty name goes through cancelled().
 */
#include "platform/CommonDialog.h"

#include "platform/FileDialogs.h"
#include "platform/VbFilter.h"

#include <QFileInfo>

CommonDialog::CommonDialog(FileDialogs& dialogs, QWidget* owner) : m_dialogs(dialogs), m_owner(owner) {}

QString CommonDialog::FileTitle() const
{
    return FileName.isEmpty() ? QString() : QFileInfo(FileName).fileName();
}

Status CommonDialog::cancelled()
{
    m_cancelled = true;
    if (CancelError)
        return VbError::fromNumber(vberr::kCancel);
    return {};
}

namespace {
FileDialogRequest requestOf(const CommonDialog& dialog)
{
    FileDialogRequest request;
    request.title = dialog.DialogTitle;
    request.nameFilters = toQtNameFilters(parseVbFilter(dialog.Filter));
    // The control counts filters from 1 and Qt from 0: FilterIndex 2 selects Qt's filter 1, and 0
    // or below clamps to the first.
    request.filterIndex = std::max(0, dialog.FilterIndex - 1);
    request.fileName = dialog.FileName;
    request.initDir = dialog.InitDir;
    return request;
}
}  // namespace

Status CommonDialog::ShowOpen()
{
    m_cancelled = false;
    const auto chosen = m_dialogs.openFile(m_owner, requestOf(*this));
    if (!chosen || chosen->isEmpty())
        return cancelled();
    FileName = *chosen;
    return {};
}

Status CommonDialog::ShowSave()
{
    m_cancelled = false;
    const auto chosen = m_dialogs.saveFile(m_owner, requestOf(*this));
    if (!chosen || chosen->isEmpty())
        return cancelled();
    FileName = *chosen;
    return {};
}

Status CommonDialog::ShowPrinter(Printer& printer)
{
    m_cancelled = false;
    if (!m_dialogs.choosePrinter(m_owner, printer))
        return cancelled();
    return {};
}
