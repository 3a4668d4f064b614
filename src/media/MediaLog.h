#pragma once

#include <QLoggingCategory>

// This library's log, nimbora.media (see pictures/FailureLog.h for what it carries).
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
