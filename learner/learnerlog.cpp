/*
 * Defines the learner store's log category, silent below warnings by default.
 */
#include "learnerlog.h"

Q_LOGGING_CATEGORY(lcLearner, "kolva.learner", QtWarningMsg)
