#pragma once

#include <QLoggingCategory>

// This library's log, nimbora.rotate (see pictures/FailureLog.h for what it carries).
Q_DECLARE_LOGGING_CATEGORY(lcRotate)
