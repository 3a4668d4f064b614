#pragma once

#include "pictures/VbError.h"

#include <QLoggingCategory>

// Failures the program steps over without a message (a folder it cannot read, a setting it
// cannot write, a program that is not there). They are silent by default and show with
// QT_LOGGING_RULES="nimbora.failure.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcFailure)

namespace failure {

// Records a failure the caller steps over on purpose; `what` names what was being done.
void log(const VbError& error, const char* what);

inline void stepOver(const Status& status, const char* what)
{
    if (!status)
        log(status.error(), what);
}

template <typename T>
void stepOver(const Result<T>& result, const char* what)
{
    if (!result)
        log(result.error(), what);
}

}  // namespace failure
