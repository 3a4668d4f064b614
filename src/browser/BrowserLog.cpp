#include "browser/BrowserLog.h"

// Quiet by default: failures are logged at info and debug level, shown only when asked for.
Q_LOGGING_CATEGORY(lcBrowser, "nimbora.browser", QtWarningMsg)
