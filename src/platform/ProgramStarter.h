#pragma once

#include "pictures/VbError.h"

#include <QString>
#include <QStringList>

namespace windowstyle {
constexpr int kNormalFocus = 1;
constexpr int kMinimizedFocus = 2;
}  // namespace windowstyle

// Starting another program, never through a shell and never waited for.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Splits the command line into program and arguments (double quotes group) and starts it.
    // The window style is a wish the desktop may ignore. Error 53 when the program cannot start.
    virtual Status start(const QString& commandLine, int windowStyle = windowstyle::kNormalFocus) = 0;
    // Starts the first candidate program found on PATH (or given as an existing path) with args.
    // Error 53 when none is found or it cannot start.
    virtual Status startFirstFound(const QStringList& candidates, const QStringList& args) = 0;
};

class ProcessStarter : public ProgramStarter {
public:
    Status start(const QString& commandLine, int windowStyle = windowstyle::kNormalFocus) override;
    Status startFirstFound(const QStringList& candidates, const QStringList& args) override;
};
