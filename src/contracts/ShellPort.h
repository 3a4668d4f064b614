#pragma once

#include <QString>

// What a feature may ask of the main window: the mode switches, its caption and the Paste test.
// Features hold this instead of the window, so none of them depends on the shell.
class ShellPort {
public:
    virtual ~ShellPort() = default;

    virtual void switchNormal() = 0;
    virtual void switchMini() = 0;
    virtual void switchExplora() = 0;
    virtual void switchShow() = 0;
    virtual void switchNavega() = 0;
    virtual void pictureCommandsOff() = 0;
    virtual void leaveMini() = 0;
    virtual void leaveExplora() = 0;
    virtual void leaveShow() = 0;

    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
    // Enables "Pegar" when the clipboard offers a picture, else disables it.
    virtual void refreshPasteEntry() = 0;
};
