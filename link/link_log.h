// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLoggingCategory>

// The link's events for the journal: connects, losses, reconnections, refused blocks.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
