#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)
// Start-up milestones, read by the start-up benchmark.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
