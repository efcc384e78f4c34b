// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/builtin_scenarios.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace feed {

namespace {

// A small fixed generator, so that the scenarios are the same on every platform and every run.
class Dice {
public:
    explicit Dice(quint64 seed)
        : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}

    quint32 next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<quint32>(state_ >> 33);
    }
    // lo to hi, both included.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<quint32>(hi - lo + 1)); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 2147483648.0); }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[next() % N];
    }

private:
    quint64 state_;
};

constexpr std::array<const char16_t*, 32> kFirstNames = {
    u"Anna",     u"Erik",   u"Karin",    u"Lars",  u"Maria",  u"Johan",  u"Eva",    u"Per",
    u"Kristina", u"Anders", u"Åsa",      u"Björn", u"Märta",  u"Göran",  u"Ingrid", u"Sören",
    u"Linnéa",   u"Håkan",  u"Birgitta", u"Örjan", u"Agneta", u"Mikael", u"Ulla",   u"Stefan",
    u"Elin",     u"Jörgen", u"Sofia",    u"Nils",  u"Helén",  u"Tomas",  u"Ronja",  u"Ove"};

constexpr std::array<const char16_t*, 28> kLastNames = {
    u"Andersson", u"Johansson", u"Karlsson",   u"Nilsson",   u"Eriksson", u"Larsson",  u"Olsson",
    u"Persson",   u"Svensson",  u"Gustafsson", u"Lindqvist", u"Öberg",    u"Ångström", u"Söderberg",
    u"Bäckström", u"Sjöberg",   u"Åkesson",    u"Lundgren",  u"Ström",    u"Hägg",     u"Wallén",
    u"Björk",     u"Fröberg",   u"Nyström",    u"Engström",  u"Dahlén",   u"Löfgren",  u"Östlund"};

constexpr std::array<const char16_t*, 12> kClubs = {u"Sköldinge SKF",    u"Västerås PK",  u"Eskilstuna PK",
                                                    u"Katrineholms SKF", u"Flens PK",     u"Nyköpings PSK",
                                                    u"Strängnäs SKF",    u"Torshälla PK", u"Malmköpings SKF",
                                                    u"Köpings PK",       u"Gnesta SKF",   u"Örebro PK"};

// Sport classes; the last two shoot 40 shots.
constexpr std::array<const char16_t*, 5> kSport60Classes = {u"C1", u"C2", u"C3", u"D", u"Vet Y"};
constexpr std::array<const char16_t*, 2> kSport40Classes = {u"Vet Ä", u"Jun"};
constexpr std::array<const char16_t*, 7> kNatClasses = {u"1", u"2", u"3", u"D1", u"Jun", u"VY", u"VÄ"};

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

enum class Kind { Sport, Nat };

struct Entry {
    Lane lane;
    Kind kind = Kind::Sport;
    int shots = 60;
    std::vector<double> series; // 6 (Sport, of which 4 for 40 shots) or 8 (Nat)
    int arrivesAt = 0;          // first update (number of series shown) at which the shooter is in the list
    int leavesAt = -1;          // from this update on the lane is empty again; -1 never
};

struct Squad {
    Header header;
    std::vector<Entry> entries;
};

int seriesCount(const Entry& e) {
    return e.kind == Kind::Nat ? 8 : e.shots / 10;
}

int maxSeries(const Squad& squad) {
    int most = 0;
    for (const Entry& e : squad.entries) {
        most = std::max(most, seriesCount(e));
    }
    return most;
}

// The data line of an entry when `shown` series of every shooter are in.
QStringList entryLine(const Entry& e, int shown) {
    const bool present =
        !e.lane.name.isEmpty() && shown >= e.arrivesAt && (e.leavesAt < 0 || shown < e.leavesAt);
    if (!present) {
        const Lane empty{e.lane.number, {}, {}, {}};
        if (e.kind == Kind::Nat) {
            return natLine(empty, {}, 0);
        }
        return sportLine(empty, e.shots, {}, 0, 0);
    }
    const int count = std::min(shown, seriesCount(e));
    if (e.kind == Kind::Nat) {
        std::array<double, 8> series{};
        double total = 0;
        for (int i = 0; i < count; ++i) {
            series[i] = e.series[i];
            total += e.series[i];
        }
        return natLine(e.lane, series, total);
    }
    std::array<double, 6> series{};
    double total40 = 0;
    double total60 = 0;
    for (int i = 0; i < count; ++i) {
        series[i] = e.series[i];
        total60 += e.series[i];
        if (i < 4) {
            total40 += e.series[i];
        }
    }
    return sportLine(e.lane, e.shots, series, total40, total60);
}

Block squadBlock(const Squad& squad, int shown, bool newList) {
    Header header = squad.header;
    header.newList = newList;
    Block block;
    block.lines << headerFields(header);
    for (const Entry& e : squad.entries) {
        block.lines << entryLine(e, shown);
    }
    return block;
}

QString note(const Squad& squad, const QString& what) {
    return QStringLiteral("%1, skjutlag %2: %3")
        .arg(squad.header.competition, QString::number(squad.header.squad), what);
}

// The squad's names first (a new list), then one update in place per series, `pauseMs` apart.
void playSeriesBySeries(Scenario& scenario, const Squad& squad, int pauseMs) {
    scenario.steps << Step::send(squadBlock(squad, 0, true), note(squad, QStringLiteral("startlista")));
    for (int shown = 1; shown <= maxSeries(squad); ++shown) {
        scenario.steps << Step::pause(pauseMs);
        scenario.steps << Step::send(squadBlock(squad, shown, false),
                                     note(squad, QStringLiteral("serie %1").arg(shown)));
    }
}

// The squad with every result in, as a new list.
void playFinal(Scenario& scenario, const Squad& squad) {
    scenario.steps << Step::send(squadBlock(squad, maxSeries(squad), true),
                                 note(squad, QStringLiteral("resultat")));
}

struct People {
    explicit People(quint64 seed)
        : dice(seed) {}
    Dice dice;
    QSet<QString> used;

    QString name() {
        for (;;) {
            QString n = text(dice.pick(kFirstNames)) + QLatin1Char(' ') + text(dice.pick(kLastNames));
            if (!used.contains(n)) {
                used.insert(n);
                return n;
            }
        }
    }
};

double clampTo(double v, double lo, double hi) {
    return std::min(hi, std::max(lo, v));
}

double tenths(double v) {
    return std::round(v * 10.0) / 10.0;
}

// A Sport squad: `lanes` lanes, the lanes in `empty` without a shooter; every fifth shooter in a
// 40-shot class. `decimal` gives results in tenths (air pistol with decimal scoring).
Squad sportSquad(Header header, int lanes, const std::vector<int>& empty, quint64 seed, bool decimal) {
    Squad squad{std::move(header), {}};
    People people(seed);
    Dice& dice = people.dice;
    for (int n = 1; n <= lanes; ++n) {
        Entry e;
        e.lane.number = n;
        e.kind = Kind::Sport;
        if (std::find(empty.begin(), empty.end(), n) != empty.end()) {
            squad.entries.push_back(e);
            continue;
        }
        const bool forty = n % 5 == 3;
        e.shots = forty ? 40 : 60;
        e.lane.name = people.name();
        e.lane.club = text(dice.pick(kClubs));
        e.lane.shooterClass = text(forty ? dice.pick(kSport40Classes) : dice.pick(kSport60Classes));
        const double skill = decimal ? dice.uniform(97.0, 103.0) : dice.range(84, 96);
        for (int s = 0; s < e.shots / 10; ++s) {
            if (decimal) {
                e.series.push_back(tenths(clampTo(skill + dice.uniform(-4.0, 3.0), 85.0, 109.0)));
            } else {
                e.series.push_back(clampTo(std::round(skill + dice.uniform(-7.0, 4.5)), 70.0, 99.0));
            }
        }
        squad.entries.push_back(e);
    }
    return squad;
}

Squad natSquad(Header header, int lanes, const std::vector<int>& empty, quint64 seed, bool decimal) {
    Squad squad{std::move(header), {}};
    People people(seed);
    Dice& dice = people.dice;
    for (int n = 1; n <= lanes; ++n) {
        Entry e;
        e.lane.number = n;
        e.kind = Kind::Nat;
        e.shots = 40;
        if (std::find(empty.begin(), empty.end(), n) != empty.end()) {
            squad.entries.push_back(e);
            continue;
        }
        e.lane.name = people.name();
        e.lane.club = text(dice.pick(kClubs));
        e.lane.shooterClass = text(dice.pick(kNatClasses));
        const double skill = decimal ? dice.uniform(43.0, 49.0) : dice.range(40, 47);
        for (int s = 0; s < 8; ++s) {
            if (decimal) {
                e.series.push_back(tenths(clampTo(skill + dice.uniform(-3.5, 2.5), 30.0, 54.5)));
            } else {
                e.series.push_back(clampTo(std::round(skill + dice.uniform(-5.0, 3.5)), 25.0, 49.0));
            }
        }
        squad.entries.push_back(e);
    }
    return squad;
}

void setSeries(Squad& squad, int laneNumber, std::initializer_list<double> values) {
    for (Entry& e : squad.entries) {
        if (e.lane.number == laneNumber) {
            std::size_t i = 0;
            for (const double v : values) {
                if (i < e.series.size()) {
                    e.series[i] = v;
                }
                ++i;
            }
            return;
        }
    }
}

Entry* entry(Squad& squad, int laneNumber) {
    for (Entry& e : squad.entries) {
        if (e.lane.number == laneNumber) {
            return &e;
        }
    }
    return nullptr;
}

// --- The squads of the scenarios -------------------------------------------------------------

const QString kLans = QStringLiteral("Länsmästerskap");

// Länsmästerskap, squad 1: integer results, red at exactly 100 (tiondelar 0); lane 3 shoots 40 shots
// to a full 400.
Squad lansSquad1() {
    Squad s = sportSquad({kLans, QStringLiteral("Sport"), QStringLiteral("Precision"), 1, true, false, 52.0},
                         20, {}, 11, false);
    setSeries(s, 3, {100, 100, 100, 100});       // 40 shots, total 400: red
    setSeries(s, 5, {97, 100, 98, 99, 100, 96}); // two series of 100
    setSeries(s, 12, {95, 96, 100, 94, 97, 99});
    setSeries(s, 17, {99, 98, 99, 97, 99, 100});
    return s;
}

// Länsmästerskap, squad 2: empty lanes; a late entry fills lane 9 from series 2, the shooter on lane 5
// withdraws at series 4 (the name goes empty while the display still shows it).
Squad lansSquad2Empty() {
    Squad s = sportSquad({kLans, QStringLiteral("Sport"), QStringLiteral("Precision"), 2, true, false, 52.0},
                         20, {2, 10, 17, 18, 19, 20}, 22, false);
    if (Entry* late = entry(s, 9)) {
        late->arrivesAt = 2;
    }
    if (Entry* gone = entry(s, 5)) {
        gone->leavesAt = 4;
    }
    setSeries(s, 7, {100, 96, 95, 98, 100, 97});
    return s;
}

// Länsmästerskap, squad 3: 40 lanes, more than a page.
Squad lansSquad3Long() {
    Squad s = sportSquad({kLans, QStringLiteral("Sport"), QStringLiteral("Precision"), 3, true, false, 52.0},
                         40, {14, 27}, 33, false);
    setSeries(s, 4, {98, 100, 97, 99, 96, 98});
    setSeries(s, 31, {100, 95, 99, 98, 100, 97});
    setSeries(s, 38, {96, 99, 100, 97, 98, 95});
    return s;
}

// Vårpokalen: decimal results, red from 2 x 52 = 104 per series (tiondelar 1), 416 / 624 for totals.
Squad varpokalen() {
    Squad s = sportSquad({QStringLiteral("Vårpokalen"), QStringLiteral("Sport"),
                          QStringLiteral("Luftpistol, tiondelar"), 1, true, true, 52.0},
                         20, {8}, 44, true);
    setSeries(s, 2, {104.5, 103.8, 105.2, 104.0, 103.9, 104.6}); // 60 shots: 626 >= 624, red
    setSeries(s, 3, {104.1, 104.7, 104.2, 103.2});               // 40 shots: 416.2 >= 416, red
    setSeries(s, 11, {101.3, 104.5, 99.7, 103.9, 102.2, 100.8}); // 104,5 red, 103,9 black
    setSeries(s, 16, {98.4, 100.1, 104.0, 97.6, 102.9, 106.3});  // exactly 104: red
    return s;
}

// Distriktsmästerskap: a Nat squad, integer results, red at exactly 50 and 400.
Squad distriktNat() {
    Squad s = natSquad({QStringLiteral("Distriktsmästerskap"), QStringLiteral("Nat"),
                        QStringLiteral("Nationell precision"), 5, true, false, 52.0},
                       18, {6, 13}, 55, false);
    setSeries(s, 1, {50, 50, 50, 50, 50, 50, 50, 50}); // 400: red
    setSeries(s, 4, {48, 50, 47, 49, 50, 46, 48, 49});
    setSeries(s, 11, {45, 47, 50, 44, 48, 46, 50, 47});
    return s;
}

// Klubbmästerskap: a Mix squad of Sport and Nat lanes, decimal results, threshold 48,5 per five shots
// (Nat series >= 48,5, Sport series >= 97 red).
Squad klubbMix() {
    const Header header{QStringLiteral("Klubbmästerskap"),
                        QStringLiteral("Mix"),
                        QStringLiteral("Blandat"),
                        1,
                        true,
                        true,
                        48.5};
    Squad sport = sportSquad(header, 16, {}, 66, true);
    Squad nat = natSquad(header, 16, {}, 77, true);
    Squad s{header, {}};
    for (int n = 1; n <= 16; ++n) {
        Entry e = n % 2 == 1 ? sport.entries[n - 1] : nat.entries[n - 1];
        if (e.kind == Kind::Sport) {
            for (double& v : e.series) {
                v = tenths(v - 5.0); // around the Sport threshold of 97
            }
        }
        s.entries.push_back(e);
    }
    s.entries[6].lane = Lane{7, {}, {}, {}}; // an empty lane
    s.entries[6].series.clear();
    setSeries(s, 2, {48.5, 47.9, 50.2, 46.3, 49.0, 48.4, 51.1, 45.8}); // 48,5 exactly: red
    setSeries(s, 1, {97.0, 96.9, 99.4, 95.2, 98.8, 93.1});             // 97 exactly: red, 96,9 black
    return s;
}

// --- Scenarios -------------------------------------------------------------------------------

Scenario seriesScenario(const QString& name, const Squad& squad, int pauseMs) {
    Scenario sc{name, {}};
    playSeriesBySeries(sc, squad, pauseMs);
    return sc;
}

Scenario squadChange(int interval) {
    Scenario sc{QStringLiteral("squad-change"), {}};
    playFinal(sc, lansSquad1());
    sc.steps << Step::pause(2 * interval);
    const Squad next = lansSquad2Empty();
    sc.steps << Step::send(squadBlock(next, 0, true), note(next, QStringLiteral("startlista")));
    sc.steps << Step::pause(interval);
    sc.steps << Step::send(squadBlock(next, 1, false), note(next, QStringLiteral("serie 1")));
    return sc;
}

Scenario competitionChange(int interval) {
    Scenario sc{QStringLiteral("competition-change"), {}};
    playFinal(sc, lansSquad1());
    sc.steps << Step::pause(2 * interval);
    playFinal(sc, distriktNat());
    sc.steps << Step::pause(2 * interval);
    playFinal(sc, klubbMix());
    return sc;
}

Scenario demo(int interval) {
    Scenario sc{QStringLiteral("demo"), {}};
    playSeriesBySeries(sc, lansSquad1(), interval);
    sc.steps << Step::pause(2 * interval);
    playSeriesBySeries(sc, lansSquad2Empty(), interval); // squad change
    sc.steps << Step::pause(2 * interval);
    playSeriesBySeries(sc, lansSquad3Long(), 5 * interval); // pages: each update held for five intervals
    sc.steps << Step::pause(5 * interval);
    playSeriesBySeries(sc, varpokalen(), interval); // competition change
    sc.steps << Step::pause(2 * interval);
    playSeriesBySeries(sc, distriktNat(), interval);
    sc.steps << Step::pause(2 * interval);
    playSeriesBySeries(sc, klubbMix(), interval);
    sc.steps << Step::pause(3 * interval);
    return sc;
}

} // namespace

QList<BuiltinInfo> builtinScenarios() {
    return {
        {QStringLiteral("demo"),
         QStringLiteral("all of the below in turn, as a live competition (the default)")},
        {QStringLiteral("sport"),
         QStringLiteral(
             "Sport, 20 lanes, series by series in place; red at exactly 100 / 400 (tiondelar 0)")},
        {QStringLiteral("sport-decimal"),
         QStringLiteral("Sport with decimal results (\"104,5\"); red from 2 x 52 = 104 (tiondelar 1)")},
        {QStringLiteral("nat"), QStringLiteral("Nat, 18 lanes, eight series of five shots; red at 50 / 400")},
        {QStringLiteral("mix"), QStringLiteral("Mix, Sport and Nat lanes, decimals, threshold \"48,5\"")},
        {QStringLiteral("pages"),
         QStringLiteral("Sport, 40 lanes, more than a page; each update held for five intervals")},
        {QStringLiteral("empty-lanes"),
         QStringLiteral("Sport with empty lanes, a late entry on lane 9 and a withdrawal on lane 5")},
        {QStringLiteral("squad-change"),
         QStringLiteral("squad 1's results, then squad 2 of the same competition")},
        {QStringLiteral("competition-change"),
         QStringLiteral("a Sport, then a Nat, then a Mix competition, each a new list")},
    };
}

std::optional<Scenario> builtinScenario(const QString& name, int intervalMs) {
    const int interval = std::max(0, intervalMs);
    if (name == QStringLiteral("demo")) {
        return demo(interval);
    }
    if (name == QStringLiteral("sport")) {
        return seriesScenario(name, lansSquad1(), interval);
    }
    if (name == QStringLiteral("sport-decimal")) {
        return seriesScenario(name, varpokalen(), interval);
    }
    if (name == QStringLiteral("nat")) {
        return seriesScenario(name, distriktNat(), interval);
    }
    if (name == QStringLiteral("mix")) {
        return seriesScenario(name, klubbMix(), interval);
    }
    if (name == QStringLiteral("pages")) {
        return seriesScenario(name, lansSquad3Long(), 5 * interval);
    }
    if (name == QStringLiteral("empty-lanes")) {
        return seriesScenario(name, lansSquad2Empty(), interval);
    }
    if (name == QStringLiteral("squad-change")) {
        return squadChange(interval);
    }
    if (name == QStringLiteral("competition-change")) {
        return competitionChange(interval);
    }
    return std::nullopt;
}

} // namespace feed
