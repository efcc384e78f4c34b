// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QtGlobal>

// The state of the link to the results server, written by the link alone.
struct LinkState {
    bool blnAnsluten = false;
    // The running connect attempt has timed out or failed.
    bool blnTimeoutTCP = false;
    // Seconds left of the reconnect countdown.
    qint16 intOmstartSekunder = 0;
};
