#pragma once

#include <QLoggingCategory>

// The display's events for the journal: header errors, lists rebuilt.
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)
