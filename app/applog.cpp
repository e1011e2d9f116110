/*
 * Defines the log categories; below warning level they are off by default.
 */
#include "applog.h"

Q_LOGGING_CATEGORY(lcApp, "kolva.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStartup, "kolva.startup", QtWarningMsg)
