// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The scenario file parser (good and bad files), the dump format, and the built-in scenarios.

#include "feed/builtin_scenarios.h"
#include "feed/scenario_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace feed;

namespace {

// A scenario as short text per step: "B:<lines joined by \n>" or "P:<ms>".
QStringList describe(const Scenario& scenario) {
    QStringList out;
    for (const Step& s : scenario.steps) {
        if (s.kind == Step::Kind::Pause) {
            out << QStringLiteral("P:%1").arg(s.pauseMs);
        } else {
            QStringList lines;
            for (const QStringList& l : s.block.lines) {
                lines << lineText(l);
            }
            out << QStringLiteral("B:") + lines.join(QLatin1Char('\n'));
        }
    }
    return out;
}

double number(const QString& field) {
    QString t = field;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : -1e9;
}

QList<Block> blocksOf(const Scenario& s) {
    QList<Block> blocks;
    for (const Step& step : s.steps) {
        if (step.kind == Step::Kind::Block) {
            blocks << step.block;
        }
    }
    return blocks;
}

// The result fields that the display reads for a line, by the block's type.
QList<int> seriesFields(const QString& type, const QStringList& line) {
    const bool nat = type == QStringLiteral("Nat") ||
                     (type == QStringLiteral("Mix") && line.at(4) == QStringLiteral("Nat"));
    QList<int> f;
    for (int i = 6; i <= (nat ? 13 : 11); ++i) {
        f << i;
    }
    return f;
}

} // namespace

class ScenarioTest : public QObject {
    Q_OBJECT

private slots:
    void goodFiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("warnings");

        QTest::newRow("one block") << QByteArray("A|Sport|B|1|1|0|52\n1|x|y|z|Sport|60|0\n---\n")
                                   << QStringList{QStringLiteral("B:A|Sport|B|1|1|0|52\n1|x|y|z|Sport|60|0")}
                                   << 0;
        QTest::newRow("end of file ends the block")
            << QByteArray("A|Sport|B|1\n1|x") << QStringList{QStringLiteral("B:A|Sport|B|1\n1|x")} << 0;
        QTest::newRow("comments, blanks, pauses")
            << QByteArray("# a rehearsal\n\npause 1\n  # indented comment\nA|Nat|B|2|1|0|52\n\n# inside\n"
                          "1|x|y|z|Nat|40\n  ---  \npause 2,5\npause 0.25s\nPAUSE 3\nA|Nat|B|2|0|0|52\n---\n")
            << QStringList{QStringLiteral("P:1000"), QStringLiteral("B:A|Nat|B|2|1|0|52\n1|x|y|z|Nat|40"),
                           QStringLiteral("P:2500"), QStringLiteral("P:250"),
                           QStringLiteral("P:3000"), QStringLiteral("B:A|Nat|B|2|0|0|52")}
            << 0;
        QTest::newRow("CR LF and BOM")
            << QByteArray("\xEF\xBB\xBFL\xC3\xA4n|Mix|B|1|1|1|48,5\r\n2||||Sport|60\r\n---\r\n"
                          "pause 0\r\n")
            << QStringList{QStringLiteral("B:Län|Mix|B|1|1|1|48,5\n2||||Sport|60"), QStringLiteral("P:0")}
            << 0;
        QTest::newRow("blocks back to back")
            << QByteArray("A|Sport|B|1\n---\nA|Sport|B|2\n---\n")
            << QStringList{QStringLiteral("B:A|Sport|B|1"), QStringLiteral("B:A|Sport|B|2")} << 0;
        QTest::newRow("a line with | is no pause")
            << QByteArray("pause cup|Sport|B|1\n---\n")
            << QStringList{QStringLiteral("B:pause cup|Sport|B|1")} << 0;
        QTest::newRow("blanks in fields are kept")
            << QByteArray("A|Sport|B|1\n1| Anna Ek |Flens PK |C1|Sport|60\n")
            << QStringList{QStringLiteral("B:A|Sport|B|1\n1| Anna Ek |Flens PK |C1|Sport|60")} << 0;
        QTest::newRow("warning: three-field header")
            << QByteArray("A|Sport|B\n---\n") << QStringList{QStringLiteral("B:A|Sport|B")} << 1;
        QTest::newRow("warning: misspelt pause")
            << QByteArray("pasue 2\n") << QStringList{QStringLiteral("B:pasue 2")} << 1;
        QTest::newRow("warning: type case")
            << QByteArray("A|sport|B|1\n") << QStringList{QStringLiteral("B:A|sport|B|1")} << 1;
        QTest::newRow("warning: long line")
            << QByteArray("A|Sport|B|1\n1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18\n")
            << QStringList{QStringLiteral("B:A|Sport|B|1\n1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18")}
            << 1;
    }
    void goodFiles() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, steps);
        QFETCH(int, warnings);
        const ParseResult r = parseScenario(text, QStringLiteral("test.txt"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(describe(r.scenario), steps);
        QCOMPARE(r.warnings.size(), warnings);
        for (const QString& w : r.warnings) {
            QVERIFY2(w.startsWith(QStringLiteral("test.txt:")), qPrintable(w));
        }
    }

    void warningText() {
        const ParseResult r = parseScenario("pause 1\npasue 2\n", QStringLiteral("f"));
        QCOMPARE(r.warnings, QStringList{QStringLiteral(
                                 "f:2: the header has 1 field(s); the display needs at least 4 "
                                 "(competition|type|caption|squad) (is it a misspelt \"pause\"?)")});
    }

    void badFiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("bad.txt: no block in the file");
        QTest::newRow("only pauses") << QByteArray("# x\npause 2\n")
                                     << QStringLiteral("bad.txt: no block in the file");
        QTest::newRow("--- first") << QByteArray("---\n")
                                   << QStringLiteral("bad.txt:1: \"---\" without a block before it");
        QTest::newRow("--- twice") << QByteArray("A|Sport|B|1\n---\n---\n")
                                   << QStringLiteral("bad.txt:3: \"---\" without a block before it");
        QTest::newRow("pause in a block")
            << QByteArray("# c\nA|Sport|B|1\n1|x\npause 2\n")
            << QStringLiteral("bad.txt:4: \"pause\" inside a block; end the block (from "
                              "line 2) with a line \"---\" first");
        QTest::newRow("pause without seconds")
            << QByteArray("pause\n")
            << QStringLiteral("bad.txt:1: \"pause\" needs a number of seconds, e.g. "
                              "\"pause 2.5\"");
        QTest::newRow("pause of a word")
            << QByteArray("\n\npause soon\n")
            << QStringLiteral("bad.txt:3: \"pause soon\" is no pause; write the seconds as "
                              "a number from 0 to 86400, e.g. \"pause 2.5\"");
        QTest::newRow("negative pause")
            << QByteArray("pause -1\n") << QStringLiteral("bad.txt:1: \"pause -1\" is no pause");
        QTest::newRow("pause too long")
            << QByteArray("pause 86401\n") << QStringLiteral("bad.txt:1: \"pause 86401\" is no pause");
        QTest::newRow("two numbers") << QByteArray("pause 1 2\n")
                                     << QStringLiteral("bad.txt:1: \"pause 1 2\" is no pause");
        QTest::newRow("both separators")
            << QByteArray("pause 1.2,5\n") << QStringLiteral("bad.txt:1: \"pause 1.2,5\"");
        QTest::newRow("not UTF-8") << QByteArray("A|Sport|B|1\n1|L\xE4nsm\n")
                                   << QStringLiteral("bad.txt:2: the line is not valid UTF-8");
        QTest::newRow("CR inside a line")
            << QByteArray("A|Sport\rB|1\n") << QStringLiteral("bad.txt:1: a carriage return");
    }
    void badFiles() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const ParseResult r = parseScenario(text, QStringLiteral("bad.txt"));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    }

    void seconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("integer") << QStringLiteral("2") << 2000;
        QTest::newRow("point") << QStringLiteral("2.5") << 2500;
        QTest::newRow("comma") << QStringLiteral("0,05") << 50;
        QTest::newRow("leading point") << QStringLiteral(".5") << 500;
        QTest::newRow("trailing point") << QStringLiteral("3.") << 3000;
        QTest::newRow("s") << QStringLiteral("1.5 s") << 1500;
        QTest::newRow("rounds") << QStringLiteral("0.0004") << 0;
        QTest::newRow("word") << QStringLiteral("two") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("exponent") << QStringLiteral("1e3") << -1;
        QTest::newRow("sign") << QStringLiteral("+1") << -1;
    }
    void seconds() {
        QFETCH(QString, text);
        QFETCH(int, ms);
        QCOMPARE(parseSeconds(text).value_or(-1), ms);
    }

    void loadFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("rehearsal.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("L\xC3\xA4nsm\xC3\xA4sterskap|Sport|Dag 1|1|1|0|52\n1|Anna Ek|Sk\xC3\xB6ldinge "
                "SKF|C1|Sport|60\n---\n");
        f.close();
        const ParseResult r = loadScenarioFile(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.scenario.blockCount(), 1);
        QCOMPARE(r.scenario.steps.first().block.lines.at(1).at(2), QStringLiteral("Sköldinge SKF"));
        QCOMPARE(r.scenario.steps.first().note, QStringLiteral("line 1"));

        const ParseResult missing = loadScenarioFile(dir.filePath(QStringLiteral("none.txt")));
        QVERIFY(!missing.ok);
        QVERIFY2(missing.error.contains(QStringLiteral("none.txt: cannot open the scenario file")),
                 qPrintable(missing.error));
    }

    // --dump writes a scenario that the parser reads back to the same steps.
    void dumpRoundTrip_data() {
        QTest::addColumn<QString>("name");
        for (const BuiltinInfo& info : builtinScenarios()) {
            QTest::newRow(qPrintable(info.name)) << info.name;
        }
    }
    void dumpRoundTrip() {
        QFETCH(QString, name);
        const Scenario s = *builtinScenario(name, 1500);
        const ParseResult r = parseScenario(scenarioToText(s).toUtf8(), name);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.warnings, QStringList{});
        QCOMPARE(describe(r.scenario), describe(s));
    }

    // Every built-in block is well formed for the display: a header of 7 fields with a known type,
    // data lines numbered from 1 with the field counts of their type, numbers in every result field.
    void builtinsWellFormed_data() { dumpRoundTrip_data(); }
    void builtinsWellFormed() {
        QFETCH(QString, name);
        const std::optional<Scenario> s = builtinScenario(name);
        QVERIFY(s.has_value());
        QVERIFY(s->blockCount() > 0);
        for (const Block& b : blocksOf(*s)) {
            const QStringList& h = b.lines.first();
            QCOMPARE(h.size(), 7);
            QVERIFY(QStringList({QStringLiteral("Sport"), QStringLiteral("Nat"), QStringLiteral("Mix")})
                        .contains(h.at(1)));
            bool squadOk = false;
            const int squad = h.at(3).toInt(&squadOk);
            QVERIFY(squadOk && squad > 0 && squad < 32768);
            QVERIFY(h.at(4) == QStringLiteral("0") || h.at(4) == QStringLiteral("1"));
            QVERIFY(h.at(5) == QStringLiteral("0") || h.at(5) == QStringLiteral("1"));
            QVERIFY(number(h.at(6)) > 0);
            for (qsizetype i = 1; i < b.lines.size(); ++i) {
                const QStringList& l = b.lines.at(i);
                QCOMPARE(l.at(0), QString::number(i));
                const bool nat = l.at(4) == QStringLiteral("Nat");
                QVERIFY(nat || l.at(4) == QStringLiteral("Sport"));
                if (h.at(1) != QStringLiteral("Mix")) {
                    QCOMPARE(nat, h.at(1) == QStringLiteral("Nat"));
                }
                QCOMPARE(l.size(), nat ? 15 : 16);
                QVERIFY(l.at(5) == QStringLiteral("40") || l.at(5) == QStringLiteral("60"));
                for (qsizetype f = 6; f < l.size(); ++f) {
                    QVERIFY2(number(l.at(f)) >= 0, qPrintable(lineText(l)));
                    QVERIFY(!l.at(f).contains(QLatin1Char('.')));
                }
                if (l.at(1).isEmpty()) {
                    QVERIFY(l.at(2).isEmpty() && l.at(3).isEmpty());
                }
            }
        }
    }

    // The example of docs/feed.md is a valid scenario file without warnings.
    void docsExample() {
        QFile doc(QStringLiteral(KVALVY_SOURCE_DIR "/docs/feed.md"));
        QVERIFY2(doc.open(QIODevice::ReadOnly), qPrintable(doc.fileName()));
        const QByteArray text = doc.readAll();
        const qsizetype heading = text.indexOf("### Example");
        QVERIFY(heading >= 0);
        const qsizetype start = text.indexOf("```text\n", heading);
        QVERIFY(start >= 0);
        const qsizetype end = text.indexOf("\n```", start);
        QVERIFY(end > start);
        const QByteArray example = text.mid(start + 8, end - start - 8 + 1);
        const ParseResult r = parseScenario(example, QStringLiteral("feed.md"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.warnings, QStringList{});
        QCOMPARE(r.scenario.blockCount(), 4);
        const QStringList steps = describe(r.scenario);
        QCOMPARE(steps.at(1), QStringLiteral("P:3000"));
        QVERIFY(steps.at(2).contains(QStringLiteral("|104,5|0|0|0|0|0|0|0|104,5|104,5")));
    }

    void unknownScenario() {
        QVERIFY(!builtinScenario(QStringLiteral("Sport")).has_value());
        QVERIFY(!builtinScenario(QString()).has_value());
        QCOMPARE(builtinScenarios().first().name, QStringLiteral("demo"));
    }

    void intervalScalesPauses() {
        const Scenario s = *builtinScenario(QStringLiteral("sport"), 500);
        QCOMPARE(s.blockCount(), 7);
        for (const Step& step : s.steps) {
            if (step.kind == Step::Kind::Pause) {
                QCOMPARE(step.pauseMs, 500);
            }
        }
        const Scenario pages = *builtinScenario(QStringLiteral("pages"), 500);
        QCOMPARE(pages.steps.at(1).pauseMs, 2500);
    }

    // Sport: 20 lanes, a new list, then the series one by one as updates in place; red results under
    // tiondelar 0 (exactly 100 and a 40-shot 400).
    void sportSeriesBySeries() {
        const QList<Block> blocks = blocksOf(*builtinScenario(QStringLiteral("sport")));
        QCOMPARE(blocks.size(), 7);
        const QStringList first = blocks.first().lines.first();
        QCOMPARE(first.at(1), QStringLiteral("Sport"));
        QCOMPARE(first.at(4), QStringLiteral("1"));
        QCOMPARE(first.at(5), QStringLiteral("0"));
        for (int k = 0; k < blocks.size(); ++k) {
            const Block& b = blocks.at(k);
            QCOMPARE(b.lines.size(), 21);
            const QStringList& h = b.lines.first();
            QCOMPARE(h.at(0), first.at(0));
            QCOMPARE(h.at(3), first.at(3));
            QCOMPARE(h.at(4), k == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            for (qsizetype i = 1; i < b.lines.size(); ++i) {
                const QStringList& l = b.lines.at(i);
                const int series = l.at(5).toInt() / 10;
                for (int s = 1; s <= 6; ++s) {
                    const bool shown = s <= k && s <= series;
                    QCOMPARE(number(l.at(5 + s)) > 0, shown);
                }
                // The 60-shot total is the sum of the series shown, the 40-shot total that of series 1 to 4.
                double sum = 0;
                double sum40 = 0;
                for (int s = 1; s <= 6; ++s) {
                    sum += number(l.at(5 + s));
                    sum40 += s <= 4 ? number(l.at(5 + s)) : 0;
                }
                QCOMPARE(number(l.at(15)), sum);
                QCOMPARE(number(l.at(14)), sum40);
            }
        }
        const Block& last = blocks.last();
        int hundreds = 0;
        bool fourHundred = false;
        for (qsizetype i = 1; i < last.lines.size(); ++i) {
            const QStringList& l = last.lines.at(i);
            for (int f = 6; f <= 11; ++f) {
                hundreds += l.at(f) == QStringLiteral("100") ? 1 : 0;
            }
            fourHundred =
                fourHundred || (l.at(5) == QStringLiteral("40") && l.at(14) == QStringLiteral("400"));
        }
        QVERIFY(hundreds >= 4);
        QVERIFY(fourHundred);
    }

    // tiondelar 1: decimal results with the decimal comma, some at or above 2 x threshold.
    void sportDecimalRed() {
        const QList<Block> blocks = blocksOf(*builtinScenario(QStringLiteral("sport-decimal")));
        const Block& last = blocks.last();
        QCOMPARE(last.lines.first().at(5), QStringLiteral("1"));
        const double threshold = number(last.lines.first().at(6));
        QCOMPARE(threshold, 52.0);
        int red = 0;
        int black = 0;
        bool red60 = false;
        bool red40 = false;
        bool has1045 = false;
        for (qsizetype i = 1; i < last.lines.size(); ++i) {
            const QStringList& l = last.lines.at(i);
            for (int f = 6; f <= 11; ++f) {
                const double v = number(l.at(f));
                if (v > 0) {
                    (v >= 2 * threshold ? red : black) += 1;
                }
                has1045 = has1045 || l.at(f) == QStringLiteral("104,5");
            }
            red60 = red60 || (l.at(5) == QStringLiteral("60") && number(l.at(15)) >= 12 * threshold);
            red40 = red40 || (l.at(5) == QStringLiteral("40") && number(l.at(14)) >= 8 * threshold);
        }
        QVERIFY(red >= 3);
        QVERIFY(black > red);
        QVERIFY(has1045);
        QVERIFY(red60);
        QVERIFY(red40);
    }

    void natAndMix() {
        const Block nat = blocksOf(*builtinScenario(QStringLiteral("nat"))).last();
        QCOMPARE(nat.lines.first().at(1), QStringLiteral("Nat"));
        bool fifty = false;
        bool fourHundred = false;
        for (qsizetype i = 1; i < nat.lines.size(); ++i) {
            const QStringList& l = nat.lines.at(i);
            for (int f : seriesFields(QStringLiteral("Nat"), l)) {
                fifty = fifty || l.at(f) == QStringLiteral("50");
            }
            fourHundred = fourHundred || l.at(14) == QStringLiteral("400");
        }
        QVERIFY(fifty);
        QVERIFY(fourHundred);
        QCOMPARE(blocksOf(*builtinScenario(QStringLiteral("nat"))).size(), 9);

        const Block mix = blocksOf(*builtinScenario(QStringLiteral("mix"))).last();
        QCOMPARE(mix.lines.first().at(1), QStringLiteral("Mix"));
        QCOMPARE(mix.lines.first().at(6), QStringLiteral("48,5"));
        QSet<QString> rowTypes;
        bool emptyLane = false;
        for (qsizetype i = 1; i < mix.lines.size(); ++i) {
            rowTypes.insert(mix.lines.at(i).at(4));
            emptyLane = emptyLane || mix.lines.at(i).at(1).isEmpty();
        }
        QCOMPARE(rowTypes, (QSet<QString>{QStringLiteral("Sport"), QStringLiteral("Nat")}));
        QVERIFY(emptyLane);
    }

    void pagesAndEmptyLanes() {
        for (const Block& b : blocksOf(*builtinScenario(QStringLiteral("pages")))) {
            QCOMPARE(b.lines.size(), 41);
        }
        const QList<Block> blocks = blocksOf(*builtinScenario(QStringLiteral("empty-lanes")));
        int empty = 0;
        for (qsizetype i = 1; i < blocks.first().lines.size(); ++i) {
            empty += blocks.first().lines.at(i).at(1).isEmpty() ? 1 : 0;
        }
        QVERIFY(empty >= 5);
        // Lane 9 gets a shooter, lane 5 loses one, both in place.
        QVERIFY(blocks.at(1).lines.at(9).at(1).isEmpty());
        QVERIFY(!blocks.at(2).lines.at(9).at(1).isEmpty());
        QVERIFY(!blocks.at(3).lines.at(5).at(1).isEmpty());
        QVERIFY(blocks.at(4).lines.at(5).at(1).isEmpty());
        QCOMPARE(blocks.at(4).lines.first().at(4), QStringLiteral("0"));
    }

    void squadAndCompetitionChange() {
        const QList<Block> squads = blocksOf(*builtinScenario(QStringLiteral("squad-change")));
        QVERIFY(squads.size() >= 2);
        QCOMPARE(squads.at(0).lines.first().at(0), squads.at(1).lines.first().at(0));
        QVERIFY(squads.at(0).lines.first().at(3) != squads.at(1).lines.first().at(3));
        QCOMPARE(squads.at(1).lines.first().at(4), QStringLiteral("1"));

        const QList<Block> comps = blocksOf(*builtinScenario(QStringLiteral("competition-change")));
        QSet<QString> names;
        QSet<QString> types;
        for (const Block& b : comps) {
            names.insert(b.lines.first().at(0));
            types.insert(b.lines.first().at(1));
        }
        QCOMPARE(names.size(), comps.size());
        QCOMPARE(types.size(), 3);
    }

    // The demo strings all of these together.
    void demoCoversEverything() {
        const Scenario s = *builtinScenario(QStringLiteral("demo"), 2000);
        QSet<QString> types;
        QSet<QString> competitions;
        QSet<QString> squads;
        bool pages = false;
        bool emptyName = false;
        bool inPlace = false;
        for (const Block& b : blocksOf(s)) {
            types.insert(b.lines.first().at(1));
            competitions.insert(b.lines.first().at(0));
            squads.insert(b.lines.first().at(0) + QLatin1Char('/') + b.lines.first().at(3));
            pages = pages || b.lines.size() > 26;
            inPlace = inPlace || b.lines.first().at(4) == QStringLiteral("0");
            for (qsizetype i = 1; i < b.lines.size(); ++i) {
                emptyName = emptyName || b.lines.at(i).at(1).isEmpty();
            }
        }
        QCOMPARE(types.size(), 3);
        QVERIFY(competitions.size() >= 3);
        QVERIFY(squads.size() >= 5);
        QVERIFY(pages && emptyName && inPlace);
        qint64 total = 0;
        for (const Step& step : s.steps) {
            total += step.kind == Step::Kind::Pause ? step.pauseMs : 0;
        }
        QVERIFY(total >= 60'000 && total <= 600'000);
    }
};

QTEST_GUILESS_MAIN(ScenarioTest)
#include "scenario_test.moc"
