// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/scenario_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace feed {

namespace {

QString at(const QString& source, int line, const QString& message) {
    return QStringLiteral("%1:%2: %3").arg(source, QString::number(line), message);
}

bool isPauseLine(const QString& trimmed) {
    if (trimmed.contains(QLatin1Char('|'))) {
        return false;
    }
    const QString word = trimmed.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\t'), 0, 0);
    return word.compare(QStringLiteral("pause"), Qt::CaseInsensitive) == 0;
}

bool isEndLine(const QString& trimmed) {
    return trimmed == QStringLiteral("---");
}

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char('#'));
}

QString secondsText(int ms) {
    QString text = QString::number(ms / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}

} // namespace

std::optional<int> parseSeconds(const QString& raw, int maxMs) {
    QString text = raw.trimmed();
    if (text.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) {
        text.chop(1);
        text = text.trimmed();
    }
    static const QRegularExpression number(QStringLiteral("^[0-9]+([.,][0-9]*)?$|^[.,][0-9]+$"));
    if (!number.match(text).hasMatch()) {
        return std::nullopt;
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds)) {
        return std::nullopt;
    }
    const double ms = std::round(seconds * 1000.0);
    if (ms < 0 || ms > maxMs) {
        return std::nullopt;
    }
    return static_cast<int>(ms);
}

ParseResult parseScenario(const QByteArray& bytes, const QString& source) {
    ParseResult result;
    result.scenario.name = source;

    QList<QByteArray> rawLines = bytes.split('\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty()) {
        rawLines.removeLast(); // the text after the final line end
    }

    bool inBlock = false;
    Block block;
    int blockLine = 0;

    const auto warn = [&](int line, const QString& message) {
        result.warnings << at(source, line, message);
    };
    const auto finishBlock = [&]() {
        const QStringList& header = block.lines.first();
        if (header.size() < 4) {
            QString message = QStringLiteral("the header has %1 field(s); the display needs at least 4 "
                                             "(competition|type|caption|squad)")
                                  .arg(header.size());
            static const QRegularExpression directive(QStringLiteral("^[A-Za-z]+\\s+[0-9.,]+\\s*s?$"));
            if (header.size() == 1 && directive.match(header.first().trimmed()).hasMatch()) {
                message += QStringLiteral(" (is it a misspelt \"pause\"?)");
            }
            warn(blockLine, message);
        } else {
            const QString& type = header.at(1);
            if (type != QStringLiteral("Sport") && type != QStringLiteral("Nat") &&
                type != QStringLiteral("Mix")) {
                warn(blockLine, QStringLiteral("the type \"%1\" is none of Sport, Nat, Mix (exact case); "
                                               "the display keeps its previous type")
                                    .arg(type));
            }
        }
        result.scenario.steps << Step::send(block, QStringLiteral("line %1").arg(blockLine));
        block = Block{};
        inBlock = false;
    };

    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        QByteArray raw = rawLines.at(i);
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (lineNo == 1 && raw.startsWith("\xEF\xBB\xBF")) {
            raw.remove(0, 3);
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder.decode(raw);
        if (decoder.hasError()) {
            result.error = at(source, lineNo,
                              QStringLiteral("the line is not valid UTF-8; save the file as UTF-8 "
                                             "(--encoding sets what is sent)"));
            return result;
        }
        if (line.contains(QLatin1Char('\r'))) {
            result.error = at(source, lineNo,
                              QStringLiteral("a carriage return inside the line; lines end with "
                                             "LF or CR LF"));
            return result;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || isComment(trimmed)) {
            continue;
        }
        if (isEndLine(trimmed)) {
            if (!inBlock) {
                result.error = at(source, lineNo, QStringLiteral("\"---\" without a block before it"));
                return result;
            }
            finishBlock();
            continue;
        }
        if (isPauseLine(trimmed)) {
            if (inBlock) {
                result.error =
                    at(source, lineNo,
                       QStringLiteral("\"pause\" inside a block; end the block (from line %1) with a "
                                      "line \"---\" first")
                           .arg(blockLine));
                return result;
            }
            const QString argument = trimmed.mid(5).trimmed();
            if (argument.isEmpty()) {
                result.error = at(source, lineNo,
                                  QStringLiteral("\"pause\" needs a number of seconds, "
                                                 "e.g. \"pause 2.5\""));
                return result;
            }
            const auto ms = parseSeconds(argument);
            if (!ms) {
                result.error =
                    at(source, lineNo,
                       QStringLiteral("\"%1\" is no pause; write the seconds as a number from 0 to "
                                      "86400, e.g. \"pause 2.5\"")
                           .arg(trimmed));
                return result;
            }
            result.scenario.steps << Step::pause(*ms);
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        if (!inBlock) {
            inBlock = true;
            blockLine = lineNo;
        } else if (fields.size() > 17) {
            warn(lineNo,
                 QStringLiteral("a data line of %1 fields; the display holds at most 17").arg(fields.size()));
        }
        block.lines << fields;
    }
    if (inBlock) {
        finishBlock();
    }
    if (result.scenario.blockCount() == 0) {
        result.error = QStringLiteral("%1: no block in the file; a block is a header line such as "
                                      "\"Länsmästerskap|Sport|Dag 1|1|1|0|52\" followed by its lane lines")
                           .arg(source);
        return result;
    }
    result.ok = true;
    return result;
}

ParseResult loadScenarioFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ParseResult result;
        result.error = QStringLiteral("%1: cannot open the scenario file: %2").arg(path, file.errorString());
        return result;
    }
    return parseScenario(file.readAll(), path);
}

QString scenarioToText(const Scenario& scenario) {
    QString text;
    text +=
        QStringLiteral("# kvalvy-feed scenario \"%1\": blocks end with \"---\", \"pause SECONDS\" waits.\n")
            .arg(scenario.name);
    for (const Step& step : scenario.steps) {
        if (step.kind == Step::Kind::Pause) {
            text += QStringLiteral("pause %1\n").arg(secondsText(step.pauseMs));
            continue;
        }
        if (!step.note.isEmpty()) {
            text += QStringLiteral("# %1\n").arg(step.note);
        }
        for (const QStringList& line : step.block.lines) {
            text += lineText(line);
            text += QLatin1Char('\n');
        }
        text += QStringLiteral("---\n");
    }
    return text;
}

} // namespace feed
