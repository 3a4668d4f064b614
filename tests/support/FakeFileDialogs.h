#pragma once

#include "platform/FileDialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

// Scripted dialogs: each queued answer is a path (accepted) or nullopt (cancelled); an empty
// queue cancels. Every request is recorded.
// While a dialog is "open" the gate is shut and whileOpen runs (once, then it is cleared).
class FakeFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, Save, Printer };
    struct Call {
        Kind kind;
        FileDialogRequest request;
    };

    std::optional<QString> openFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) override;
    bool choosePrinter(QWidget* owner, Printer& printer) override;

    QQueue<std::optional<QString>> fileAnswers;
    QQueue<bool> printerAnswers;
    QList<Call> calls;
    ModalGate* gate = nullptr;
    std::function<void()> whileOpen;

private:
    void open();
};
