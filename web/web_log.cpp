// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/web_log.h"

namespace web {
Q_LOGGING_CATEGORY(lcWeb, "kvalvy.web", QtInfoMsg)
}
