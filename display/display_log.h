// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLoggingCategory>

// The display's events for the journal: header errors, lists rebuilt.
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)
