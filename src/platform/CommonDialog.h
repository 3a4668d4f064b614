#pragma once

#include "pictures/VbError.h"

#include <QString>

class FileDialogs;
class Printer;
class QWidget;

// The common dialog control. One object per dialog of the program (cdlOpen, cdlSaveAs...), so
// FileName is kept between showings. With CancelError on, a cancel returns error 32755; with it
// off the Show call succeeds, Cancelled() is true and FileName keeps what it held.
class CommonDialog {
public:
    explicit CommonDialog(FileDialogs& dialogs, QWidget* owner = nullptr);

    QString DialogTitle;
    QString Filter;       // "description|patterns|..."
    int FilterIndex = 1;  // 1-based, as the classic control
    QString FileName;     // full path in and out; preset it for the first showing
    QString InitDir;
    bool CancelError = false;

    // The chosen name without its folder (empty until a name is chosen or preset).
    QString FileTitle() const;
    // Whether the last Show call was cancelled.
    bool Cancelled() const { return m_cancelled; }

    Status ShowOpen();
    Status ShowSave();
    Status ShowPrinter(Printer& printer);

    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    Status cancelled();

    FileDialogs& m_dialogs;
    QWidget* m_owner;
    bool m_cancelled = false;
};
