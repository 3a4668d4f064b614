#pragma once

#include "contracts/ShellPort.h"

#include <QStringList>

// The main window as a feature sees it: records every mode switch and Paste test by name, in
// order, and keeps the caption.
class FakeShellPort : public ShellPort {
public:
    void switchNormal() override { calls << QStringLiteral("Normal"); }
    void switchMini() override { calls << QStringLiteral("Mini"); }
    void switchExplora() override { calls << QStringLiteral("Explora"); }
    void switchShow() override { calls << QStringLiteral("Show"); }
    void switchNavega() override { calls << QStringLiteral("Navega"); }
    void pictureCommandsOff() override { calls << QStringLiteral("PictureOff"); }
    void leaveMini() override { calls << QStringLiteral("LeaveMini"); }
    void leaveExplora() override { calls << QStringLiteral("LeaveExplora"); }
    void leaveShow() override { calls << QStringLiteral("LeaveShow"); }
    void setCaption(const QString& caption) override { captionText = caption; }
    QString caption() const override { return captionText; }
    void refreshPasteEntry() override { calls << QStringLiteral("PasteTest"); }

    QStringList calls;
    QString captionText = QStringLiteral("Nimbora");
};
