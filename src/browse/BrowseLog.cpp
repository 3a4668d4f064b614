#include "browse/BrowseLog.h"

// Quiet by default: failures are logged at info and debug level, shown only when asked for.
Q_LOGGING_CATEGORY(lcBrowse, "nimbora.browse", QtWarningMsg)
