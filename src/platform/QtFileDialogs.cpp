#include "platform/FileDialogs.h"

#include "platform/Printer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>

namespace {
std::optional<QString> run(QWidget* owner, const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // No dialog of the program asks before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(request.nameFilters.value(request.filterIndex, request.nameFilters.first()));
    }
    if (!request.fileName.isEmpty()) {
        const QFileInfo preset(request.fileName);
        const QDir folder = preset.absoluteDir();
        dialog.setDirectory(folder.exists() ? folder.absolutePath()
                                            : (request.initDir.isEmpty() ? QDir::homePath() : request.initDir));
        dialog.selectFile(preset.fileName());
    } else if (!request.initDir.isEmpty()) {
        dialog.setDirectory(request.initDir);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
}  // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget* owner, const FileDialogRequest& request)
{
    return run(owner, request, false);
}

std::optional<QString> QtFileDialogs::saveFile(QWidget* owner, const FileDialogRequest& request)
{
    return run(owner, request, true);
}

bool QtFileDialogs::choosePrinter(QWidget* owner, Printer& printer)
{
    QPrinter* device = printer.qprinter();
    if (!device)
        return false;
    QPrintDialog dialog(device, owner);
    return dialog.exec() == QDialog::Accepted;
}
