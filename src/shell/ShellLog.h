#pragma once

#include <QLoggingCategory>

// This library's log, nimbora.shell (see pictures/FailureLog.h for what it carries).
Q_DECLARE_LOGGING_CATEGORY(lcShell)
