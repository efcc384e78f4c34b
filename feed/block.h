// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The block format of the spectator display: a header line, then one
// line per lane; fields separated by "|", every line (the last included) ended by CR LF.
namespace feed {

// One block as lines of fields; lines[0] is the header.
struct Block {
    QList<QStringList> lines;

    bool operator==(const Block&) const = default;
};

// The header line, fields 0 to 6.
struct Header {
    QString competition;     // field 0, compared exactly by the display
    QString type;            // field 1: "Sport", "Nat" or "Mix"
    QString caption;         // field 2
    int squad = 1;           // field 3
    bool newList = true;     // field 4: 1 forces a new list, 0 lets the display update in place
    bool tiondelar = false;  // field 5: 0 = red at full score, 1 = red from the threshold on
    double threshold = 52.0; // field 6: per five shots, written with the decimal comma
};

// The lane fields 0 to 3 that every data line starts with.
struct Lane {
    int number = 0;
    QString name; // empty = empty lane
    QString club;
    QString shooterClass;
};

// A number as a Swedish results server writes it: integers plainly, decimals with the decimal
// comma and at most two decimals ("104,5", "98", "0", "-3"). Never depends on the locale.
[[nodiscard]] QString formatNumber(double value);

[[nodiscard]] QStringList headerFields(const Header& header);

// A Sport line, 16 fields: lane, name, club, class, row type "Sport", shots (40 or 60), series 1 to 6
// (fields 6 to 11), fields 12 and 13 (not read, "0"), the 40-shot total (14), the 60-shot total (15).
[[nodiscard]] QStringList sportLine(const Lane& lane, int shots, const std::array<double, 6>& series,
                                    double total40, double total60);

// A Nat line, 15 fields: lane, name, club, class, row type "Nat", shots 40, series 1 to 8 (fields 6
// to 13), the total (field 14).
[[nodiscard]] QStringList natLine(const Lane& lane, const std::array<double, 8>& series, double total);

// The whole block as text: lines joined with CR LF, ending with CR LF.
[[nodiscard]] QString blockText(const Block& block);

// One line of fields joined with "|".
[[nodiscard]] QString lineText(const QStringList& fields);

} // namespace feed
