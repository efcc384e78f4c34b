// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/link_log.h"

Q_LOGGING_CATEGORY(lcLink, "kvalvy.link", QtInfoMsg)
