// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/scenario.h"

#include <algorithm>

namespace feed {

int Scenario::blockCount() const {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Kind::Block; }));
}

} // namespace feed
