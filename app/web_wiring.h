// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/screen_contents.h"
#include "link/link_host.h"
#include "web/list_snapshot.h"

// The list on screen as the web view serves it: the same texts and red marks, each column told
// by its title.
[[nodiscard]] web::ListOnScreen listForBrowsers(const ScreenContents& contents);

// How the spectators' page tells the link's state after this change: live while connected; lost
// from a loss, through the countdown and the attempts, until the next connect; waiting until the
// first connect.
[[nodiscard]] web::ServerContact contactAfter(web::ServerContact current, LinkStatus status);
