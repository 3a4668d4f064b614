#include "media/MediaLog.h"

// Quiet by default: failures are logged at info and debug level, shown only when asked for.
Q_LOGGING_CATEGORY(lcMedia, "nimbora.media", QtWarningMsg)
