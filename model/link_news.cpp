// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "model/link_news.h"

namespace model {

LinkNews::LinkNews(QObject* parent)
    : QObject(parent) {}

} // namespace model
