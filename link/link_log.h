#pragma once

#include <QLoggingCategory>

// The link's events for the journal: connects, losses, reconnections, refused blocks.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
