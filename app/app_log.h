// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLoggingCategory>

// The application shell's events for the journal: start-up and its failures.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
