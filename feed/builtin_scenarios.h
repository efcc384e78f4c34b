// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/scenario.h"

#include <QList>
#include <QString>

#include <optional>

namespace feed {

struct BuiltinInfo {
    QString name;
    QString description;
};

inline constexpr int kDefaultIntervalMs = 2000;

// The built-in scenarios in the order --help lists them; "demo" first.
[[nodiscard]] QList<BuiltinInfo> builtinScenarios();

// The scenario of that name, its pauses derived from intervalMs (the pause between two blocks);
// nullopt for an unknown name. The results are fixed: every run sends the same bytes.
[[nodiscard]] std::optional<Scenario> builtinScenario(const QString& name,
                                                      int intervalMs = kDefaultIntervalMs);

} // namespace feed
