#pragma once

#include "pictures/VbError.h"

#include <QLoggingCategory>

// Each library logs under its own category, nimbora.<library> (declared in its <Library>Log.h),
// quiet unless the rules turn it on: info lines are the failures the user was told of in a
// message box, debug lines the failures the program stepped over. Both show with
// QT_LOGGING_RULES="nimbora.*.debug=true"; info alone with "nimbora.*.info=true".
namespace failure {

// Records, at debug level, a failure the caller steps over on purpose; `what` names what was
// being done.
void log(const QLoggingCategory& category, const VbError& error, const char* what);

// The one way to drop a result: the failure is logged with the reason it may be dropped.
inline void stepOver(const QLoggingCategory& category, const Status& status, const char* what)
{
    if (!status)
        log(category, status.error(), what);
}

template <typename T>
void stepOver(const QLoggingCategory& category, const Result<T>& result, const char* what)
{
    if (!result)
        log(category, result.error(), what);
}

// Records, at info level, a failure about to be shown in a message box: what was being done,
// the file (empty when there is none), the error's number (when it has one) and its text.
void told(const QLoggingCategory& category, const char* what, const QString& file, const VbError& error);

}  // namespace failure
