// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/entity_tag.h"
#include "web/list_snapshot.h"

#include <QTest>
#include <QTimeZone>

using namespace web;
using model::ColumnKind;

namespace {

QDateTime hallTime(int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 12, 20), QTime(hour, minute, second), QTimeZone(3600));
}

} // namespace

class ListJsonTest : public QObject {
    Q_OBJECT

private slots:
    void listOnScreenReadsAsOneJsonText();
    void nothingShownYetHasNoTimes();
    void tagFollowsTheBytes();
    void ifNoneMatchNamesTheTag_data();
    void ifNoneMatchNamesTheTag();
};

void ListJsonTest::listOnScreenReadsAsOneJsonText() {
    ListSnapshot snapshot;
    snapshot.list.caption = QStringLiteral("Skjutlag 3 – \"Höstpokalen\"");
    snapshot.list.type = model::ListType::Nat;
    snapshot.list.columns = {{QStringLiteral("Bana"), ColumnKind::Lane},
                             {QStringLiteral("Namn"), ColumnKind::Name},
                             {QStringLiteral("1"), ColumnKind::Series},
                             {QStringLiteral("40"), ColumnKind::Total}};
    snapshot.list.rows = {{{QStringLiteral("1")},
                           {QStringLiteral("<img src=x onerror=alert(1)>")},
                           {QStringLiteral("50"), true},
                           {QStringLiteral("")}},
                          {{QStringLiteral("2")}, {QStringLiteral("Åsa \\ Öberg")}}};
    snapshot.updated = hallTime(14, 31, 5);
    snapshot.contact = ServerContact::Lost;
    snapshot.contactSince = hallTime(14, 32);

    const QByteArray expected =
        R"({"caption":"Skjutlag 3 – \"Höstpokalen\"",)"
        R"("columns":[{"kind":"lane","title":"Bana"},{"kind":"name","title":"Namn"},)"
        R"({"kind":"series","title":"1"},{"kind":"total","title":"40"}],)"
        R"("contact":{"since":"2026-12-20T14:32:00.000+01:00","sinceClock":"14:32","state":"lost"},)"
        R"("rows":[[{"red":false,"text":"1"},{"red":false,"text":"<img src=x onerror=alert(1)>"},)"
        R"({"red":true,"text":"50"},{"red":false,"text":""}],)"
        R"([{"red":false,"text":"2"},{"red":false,"text":"Åsa \\ Öberg"}]],)"
        R"("type":"Nat","updated":"2026-12-20T14:31:05.000+01:00","updatedClock":"14:31:05"})";
    QCOMPARE(QString::fromUtf8(toJson(snapshot)), QString::fromUtf8(expected));
}

void ListJsonTest::nothingShownYetHasNoTimes() {
    const QByteArray expected =
        R"({"caption":"","columns":[],"contact":{"since":null,"sinceClock":null,"state":"waiting"},)"
        R"("rows":[],"type":"","updated":null,"updatedClock":null})";
    QCOMPARE(QString::fromUtf8(toJson({})), QString::fromUtf8(expected));
}

void ListJsonTest::tagFollowsTheBytes() {
    const QByteArray tag = entityTag("{\"rows\":[]}");
    QCOMPARE(entityTag(QByteArray("{\"rows\":[]}")), tag);
    QVERIFY(entityTag("{\"rows\":[[]]}") != tag);
    QVERIFY(tag.startsWith('"') && tag.endsWith('"'));
    QCOMPARE(tag.size(), 34);
}

void ListJsonTest::ifNoneMatchNamesTheTag_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("names");
    QTest::newRow("the tag") << QByteArray(R"("abc")") << true;
    QTest::newRow("weak form of the tag") << QByteArray(R"(W/"abc")") << true;
    QTest::newRow("tag in a list") << QByteArray(R"("x", "abc" ,"y")") << true;
    QTest::newRow("any tag") << QByteArray("*") << true;
    QTest::newRow("another tag") << QByteArray(R"("abd")") << false;
    QTest::newRow("unquoted value") << QByteArray("abc") << false;
    QTest::newRow("no header") << QByteArray() << false;
    QTest::newRow("empty list items") << QByteArray(" , ,") << false;
}

void ListJsonTest::ifNoneMatchNamesTheTag() {
    QFETCH(QByteArray, header);
    QFETCH(bool, names);
    QCOMPARE(noneMatchNames(header, R"("abc")"), names);
}

QTEST_GUILESS_MAIN(ListJsonTest)
#include "test_list_json.moc"
