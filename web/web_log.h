// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLoggingCategory>

namespace web {
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
}
