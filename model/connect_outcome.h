// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

namespace model {

// How a connect that the operator asked for ended: no server name given, failed or timed out,
// or connected.
enum class ConnectOutcome { NameMissing, Failed, Connected };

} // namespace model
