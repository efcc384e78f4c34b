// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "model/list_on_screen.h"

#include "model/competition_type.h"

#include <algorithm>

namespace model {

QString typeName(ListType type) {
    switch (type) {
    case ListType::Sport:
        return competitionType::Sport;
    case ListType::Nat:
        return competitionType::Nat;
    case ListType::Mix:
        return competitionType::Mix;
    case ListType::None:
        break;
    }
    return {};
}

bool readsAlike(const ListOnScreen& a, const ListOnScreen& b) {
    if (a.caption != b.caption || a.type != b.type || a.columns != b.columns) {
        return false;
    }
    // Rows the display did not write since are the same rows, shared.
    if (a.rows.isSharedWith(b.rows)) {
        return true;
    }
    const auto sameCell = [](const Cell& x, const Cell& y) {
        return x.red == y.red && x.text == y.text;
    };
    return std::equal(a.rows.cbegin(), a.rows.cend(), b.rows.cbegin(), b.rows.cend(),
                      [&sameCell](const Row& x, const Row& y) {
                          return x.isSharedWith(y) ||
                                 std::equal(x.cbegin(), x.cend(), y.cbegin(), y.cend(), sameCell);
                      });
}

} // namespace model
