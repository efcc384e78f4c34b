// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/web_wiring.h"

#include "platform/competition_type.h"
#include "web/column_kinds.h"

namespace {

QString typeName(ScreenContents::Type type) {
    switch (type) {
    case ScreenContents::Type::Sport:
        return competitionType::Sport;
    case ScreenContents::Type::Nat:
        return competitionType::Nat;
    case ScreenContents::Type::Mix:
        return competitionType::Mix;
    case ScreenContents::Type::None:
        break;
    }
    return {};
}

} // namespace

web::ListOnScreen listForBrowsers(const ScreenContents& contents) {
    web::ListOnScreen list{contents.caption, typeName(contents.type), {}, {}};
    for (const QString& title : contents.columnTitles) {
        list.columns.append({title, web::kindOfColumn(title)});
    }
    for (const QList<ScreenContents::Cell>& cells : contents.rows) {
        web::Row row;
        for (const ScreenContents::Cell& cell : cells) {
            row.append({cell.text, cell.red});
        }
        list.rows.append(row);
    }
    return list;
}

web::ServerContact contactAfter(web::ServerContact current, LinkStatus status) {
    switch (status) {
    case LinkStatus::Connected:
        return web::ServerContact::Connected;
    case LinkStatus::Lost:
        return web::ServerContact::Lost;
    case LinkStatus::Connecting:
    case LinkStatus::Countdown:
    case LinkStatus::Reconnecting:
        // A new attempt leaves the list on screen as it was: no longer live once it had been.
        break;
    }
    return current == web::ServerContact::Waiting ? web::ServerContact::Waiting : web::ServerContact::Lost;
}
