#pragma once

#include "platform/ShellProperties.h"

#include <QStringList>

// Records the paths; a missing file gives error 53 as the real one does.
class FakeShellProperties : public ShellProperties {
public:
    Status show(const QString& path, QWidget* owner = nullptr) override;
    QStringList calls;
};
