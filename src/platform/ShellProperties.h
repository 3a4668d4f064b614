#pragma once

#include "pictures/VbError.h"

#include <QString>

class QWidget;

// The file's properties sheet.
class ShellProperties {
public:
    virtual ~ShellProperties() = default;
    // Error 53 when the file does not exist.
    virtual Status show(const QString& path, QWidget* owner = nullptr) = 0;
};

// The desktop file manager's properties window over D-Bus
// (org.freedesktop.FileManager1.ShowItemProperties) when one answers, else our own small
// properties dialog (modeless over the owner).
class DesktopShellProperties : public ShellProperties {
public:
    Status show(const QString& path, QWidget* owner = nullptr) override;
};
