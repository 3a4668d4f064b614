/*
 * Runs Qt's own file and print dialogs modally. Open and save share one preparation of title,
 * mode, filters and starting place. Each dialog runs inside a ModalGate scope on m_gate that lasts
 * as long as it is open. A cancelled dialog, or one with no file chosen, gives no path; the
 * printer chooser reports whether the user accepted.
 */
#include "platform/FileDialogs.h"

#include "pictures/ModalGate.h"

#include "platform/Printer.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only an existing file; save accepts any name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // No dialog of the program asks before overwriting.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        // Qt keeps its filters with runs of blanks folded, and selects by that text.
        dialog.selectNameFilter(
            request.nameFilters.value(request.filterIndex, request.nameFilters.first()).simplified());
        // The list shows each description as the filter text gives it: the descriptions often
        // name their patterns already, and Qt's own way to hide them folds runs of blanks.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            // Both bounds are checked because the combo box's count need not match the request's
            // list.
            for (int i = 0; i < types->count() && i < request.nameFilters.size(); ++i) {
                const QString& filter = request.nameFilters[i];
                // The description ends where the last " (" begins: "JPEG (*.jpg *.jpeg)" shows as
                // "JPEG", while a filter without one shows whole.
                const qsizetype patterns = filter.lastIndexOf(QStringLiteral(" ("));
                types->setItemText(i, patterns < 0 ? filter : filter.left(patterns));
            }
        }
    }
    if (!request.fileName.isEmpty()) {
        const QFileInfo preset(request.fileName);
        const QDir folder = preset.absoluteDir();
        // The preset's folder is used when it exists, else initDir, else the home folder when
        // initDir is empty too; the name is preselected either way.
        dialog.setDirectory(folder.exists() ? folder.absolutePath()
                                            : (request.initDir.isEmpty() ? QDir::homePath() : request.initDir));
        dialog.selectFile(preset.fileName());
    } else if (!request.initDir.isEmpty()) {
        dialog.setDirectory(request.initDir);
    }
}

namespace {
std::optional<QString> run(QWidget* owner, const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(owner);
    prepareFileDialog(dialog, request, save);
    // Only an accepted dialog with at least one chosen file yields a path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
}  // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget* owner, const FileDialogRequest& request)
{
    const ModalGate::Scope open(m_gate);
    return run(owner, request, false);
}

std::optional<QString> QtFileDialogs::saveFile(QWidget* owner, const FileDialogRequest& request)
{
    const ModalGate::Scope open(m_gate);
    return run(owner, request, true);
}

bool QtFileDialogs::choosePrinter(QWidget* owner, Printer& printer)
{
    QPrinter* device = printer.qprinter();
    // Without a QPrinter the dialog has nothing to set up, so the call reports no choice.
    if (!device)
        return false;
    QPrintDialog dialog(device, owner);
    const ModalGate::Scope open(m_gate);
    return dialog.exec() == QDialog::Accepted;
}
