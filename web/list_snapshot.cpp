// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/list_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <utility>

namespace web {

namespace {

// With the offset, so that a browser in another time zone still reads the right moment, and
// with milliseconds, so that a load run can time how late a browser sees an update.
QJsonValue isoTime(const QDateTime& time) {
    if (!time.isValid()) {
        return QJsonValue::Null;
    }
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// The wall-clock time as the hall reads it on the display's own clock, in the given form.
QJsonValue clockTime(const QDateTime& time, const QString& format) {
    if (!time.isValid()) {
        return QJsonValue::Null;
    }
    return time.toString(format);
}

QJsonArray columnsJson(const QList<model::Column>& columns) {
    QJsonArray result;
    for (const model::Column& column : columns) {
        result.append(QJsonObject{{QStringLiteral("title"), column.title},
                                  {QStringLiteral("kind"), kindName(column.kind)}});
    }
    return result;
}

QJsonArray rowsJson(const QList<model::Row>& rows) {
    QJsonArray result;
    for (const model::Row& row : rows) {
        QJsonArray cells;
        for (const model::Cell& cell : row) {
            cells.append(QJsonObject{{QStringLiteral("text"), cell.text}, {QStringLiteral("red"), cell.red}});
        }
        result.append(cells);
    }
    return result;
}

} // namespace

QString kindName(model::ColumnKind kind) {
    using model::ColumnKind;
    switch (kind) {
    case ColumnKind::Lane:
        return QStringLiteral("lane");
    case ColumnKind::Name:
        return QStringLiteral("name");
    case ColumnKind::Club:
        return QStringLiteral("club");
    case ColumnKind::Class:
        return QStringLiteral("class");
    case ColumnKind::Series:
        return QStringLiteral("series");
    case ColumnKind::Total:
        return QStringLiteral("total");
    case ColumnKind::Other:
        break;
    }
    return QStringLiteral("other");
}

QString contactName(ServerContact contact) {
    switch (contact) {
    case ServerContact::Connected:
        return QStringLiteral("connected");
    case ServerContact::Lost:
        return QStringLiteral("lost");
    case ServerContact::Waiting:
        break;
    }
    return QStringLiteral("waiting");
}

QByteArray toJson(const ListSnapshot& snapshot) {
    const QJsonObject contact{
        {QStringLiteral("state"), contactName(snapshot.contact)},
        {QStringLiteral("since"), isoTime(snapshot.contactSince)},
        {QStringLiteral("sinceClock"), clockTime(snapshot.contactSince, QStringLiteral("HH:mm"))}};
    const QJsonObject root{
        {QStringLiteral("caption"), snapshot.list.caption},
        {QStringLiteral("type"), model::typeName(snapshot.list.type)},
        {QStringLiteral("columns"), columnsJson(snapshot.list.columns)},
        {QStringLiteral("rows"), rowsJson(snapshot.list.rows)},
        {QStringLiteral("updated"), isoTime(snapshot.updated)},
        {QStringLiteral("updatedClock"), clockTime(snapshot.updated, QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("contact"), contact}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

ServerContact contactAfter(ServerContact current, model::LinkStatus status) {
    switch (status) {
    case model::LinkStatus::Connected:
        return ServerContact::Connected;
    case model::LinkStatus::Lost:
        return ServerContact::Lost;
    case model::LinkStatus::Connecting:
    case model::LinkStatus::Countdown:
    case model::LinkStatus::Reconnecting:
        // A new attempt leaves the list on screen as it was: no longer live once it had been.
        break;
    }
    return current == ServerContact::Waiting ? ServerContact::Waiting : ServerContact::Lost;
}

} // namespace web
