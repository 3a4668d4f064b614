#pragma once

#include "platform/ProgramStarter.h"

#include <QList>

// Records every start and never starts anything; `failing` makes every start return error 53.
class FakeProgramStarter : public ProgramStarter {
public:
    struct Call {
        QString commandLine;  // for startFirstFound: the candidates joined with '|'
        int windowStyle = 0;
        QStringList args;
    };

    Status start(const QString& commandLine, int windowStyle = windowstyle::kNormalFocus) override;
    Status startFirstFound(const QStringList& candidates, const QStringList& args) override;

    bool failing = false;
    QList<Call> calls;
};
