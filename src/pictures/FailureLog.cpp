#include "pictures/FailureLog.h"

// Debug lines are off unless the rules turn them on, so stepping over stays silent.
Q_LOGGING_CATEGORY(lcFailure, "nimbora.failure", QtInfoMsg)

namespace failure {

void log(const VbError& error, const char* what)
{
    qCDebug(lcFailure).noquote() << what << "failed:" << error.message();
}

}  // namespace failure
