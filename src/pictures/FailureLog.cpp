/*
 * Writes failures to a logging category. log writes at debug level what failed and the error's
 * message, and told writes one info line, adding the file and the error number only when they are
 * present.
 */
#include "pictures/FailureLog.h"

namespace failure {

void log(const QLoggingCategory& category, const VbError& error, const char* what)
{
    qCDebug(category).noquote() << what << "failed:" << error.message();
}

void told(const QLoggingCategory& category, const char* what, const QString& file, const VbError& error)
{
    QString line = QString::fromUtf8(what) + QStringLiteral(" failed");
    if (!file.isEmpty())
        line += QStringLiteral(": ") + file;
    line += QStringLiteral(": ");
    if (error.number != 0)
        line += QStringLiteral("error %1: ").arg(error.number);
    line += error.description;
    qCInfo(category).noquote() << line;
}

}  // namespace failure
