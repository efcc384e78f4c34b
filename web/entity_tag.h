// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>

namespace web {

// A strong entity tag for a body: quoted, from a hash of its bytes, so equal bodies get equal tags
// across restarts of the program.
[[nodiscard]] QByteArray entityTag(const QByteArray& body);

// Whether an If-None-Match header names the tag: a list of tags, weak ones ("W/") compared by
// their value, or "*".
[[nodiscard]] bool noneMatchNames(const QByteArray& ifNoneMatch, const QByteArray& tag);

} // namespace web
