#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class ModalGate;
class Printer;
class QFileDialog;
class QWidget;

// What a file dialog is asked to show.
struct FileDialogRequest {
    QString title;
    QStringList nameFilters;  // Qt form, see VbFilter.h
    int filterIndex = 0;      // 0-based
    QString fileName;         // preset or last chosen full path (may be empty)
    QString initDir;          // folder to start in when fileName has none
};

// The modal dialogs behind CommonDialog. The real one shows Qt's dialogs; tests use a scripted
// fake (tests/support/FakeFileDialogs.h).
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen full path, or nullopt on cancel.
    virtual std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // Never asks before overwriting.
    virtual std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // The printer dialog on `printer`; true when confirmed. The choice stays for the run.
    virtual bool choosePrinter(QWidget* owner, Printer& printer) = 0;
};

// Sets Qt's dialog up for `request`: title, mode, filters shown by their descriptions only,
// starting folder and name. QtFileDialogs shows it after this.
void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);

class QtFileDialogs : public FileDialogs {
public:
    // Shut while a dialog is open.
    void setGate(ModalGate* gate) { m_gate = gate; }
    std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) override;
    bool choosePrinter(QWidget* owner, Printer& printer) override;

private:
    ModalGate* m_gate = nullptr;
};
