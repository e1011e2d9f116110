/*
 * Defines the content log category, which by default passes warnings and above.
 */
#include "contentlog.h"

Q_LOGGING_CATEGORY(lcContent, "kolva.content", QtWarningMsg)
