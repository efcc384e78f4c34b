// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Serves the spectators' page over a sample squad list on 127.0.0.1, to look at the page in a
// browser of any size without a display or a results server.
//   kvalvy-web-preview [--port N] [--lost]
// --lost shows the list as the last one received from a server that has gone.

#include "platform/clock.h"
#include "web/web_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

web::ListSnapshot sampleList(bool lost) {
    using model::ColumnKind;
    web::ListSnapshot snapshot;
    snapshot.list.caption = QStringLiteral("Vårpokalen – Luftpistol – Skjutlag 4");
    snapshot.list.type = model::ListType::Sport;
    snapshot.list.columns = {
        {"Bana", ColumnKind::Lane},   {"Namn", ColumnKind::Name}, {"Förening", ColumnKind::Club},
        {"Klass", ColumnKind::Class}, {"1", ColumnKind::Series},  {"2", ColumnKind::Series},
        {"3", ColumnKind::Series},    {"4", ColumnKind::Series},  {"5", ColumnKind::Series},
        {"6", ColumnKind::Series},    {"40", ColumnKind::Total},  {"60", ColumnKind::Total}};
    const QList<QStringList> lanes{
        {"1", "Åsa Lindqvist", "Sköldinge SKF", "C1", "104,5", "103,9", "", "", "", "", "208,4", "208,4"},
        {"2", "Björn Öberg", "Västerås PK", "Vet Y", "99,8", "104", "", "", "", "", "203,8", "203,8"},
        {"3", "", "", "", "", "", "", "", "", "", "", ""},
        {"4", "<img src=x onerror=alert(1)>", "Katrineholms SKF", "D", "101,2", "", "", "", "", "", "101,2",
         "101,2"},
        {"5", "Göran Söderberg-Wallenius", "Föreningen Flens Pistolskytteklubb", "C2", "97", "", "", "", "",
         "", "97", "97"},
        {"6", "Ärla Ödman", "Örebro PK", "Jun", "100", "", "", "", "", "", "100", "100"},
    };
    for (const QStringList& lane : lanes) {
        model::Row row;
        for (int c = 0; c < lane.size(); ++c) {
            const bool series = c >= 4 && c <= 9;
            const double value = QString(lane[c]).replace(',', '.').toDouble();
            row.append({lane[c], series && value >= 104});
        }
        snapshot.list.rows.append(row);
    }
    const QDateTime now = QDateTime::currentDateTime();
    snapshot.updated = now.addSecs(-90);
    snapshot.contact = lost ? web::ServerContact::Lost : web::ServerContact::Connected;
    snapshot.contactSince = lost ? now.addSecs(-60) : now.addSecs(-3600);
    return snapshot;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption lost(QStringLiteral("lost"), QStringLiteral("Show the server as lost."));
    parser.addOptions({port, lost});
    parser.process(application);

    RealClock clock;
    web::WebServer server(clock);
    server.publish(sampleList(parser.isSet(lost)));
    if (!server.start(QHostAddress::LocalHost, parser.value(port).toUShort())) {
        return 1;
    }
    QTextStream(stdout) << "http://127.0.0.1:" << server.port() << "/\n" << Qt::flush;
    return QCoreApplication::exec();
}
