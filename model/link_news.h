// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/link_status.h"

#include <QObject>

namespace model {

// The news of the link: every change of its state, told to any number of followers.
class LinkNews final : public QObject {
    Q_OBJECT

public:
    explicit LinkNews(QObject* parent = nullptr);

    void tell(const LinkReport& report) { emit changed(report); }

signals:
    void changed(const model::LinkReport& report);
};

} // namespace model
