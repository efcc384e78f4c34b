// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/slide_show.h"

#include "display/display_log.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <utility>

namespace {

constexpr int MsPerSecond = 1000;
const QStringList PictureNames{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                               QStringLiteral("*.svg")};

} // namespace

SlideShow::SlideShow(Clock& clock, std::function<void(const QImage&)> show, std::function<void()> hide)
    : m_show(std::move(show))
    , m_hide(std::move(hide))
    , m_slideTimer(clock, 8 * MsPerSecond)
    , m_roundTimer(clock, 30 * MsPerSecond) {
    m_slideTimer.onTick = [this] {
        end();
    };
    m_roundTimer.onTick = [this] {
        roundEnded();
    };
}

void SlideShow::setOptions(bool on, const QString& folder, int seconds, int everyRounds) {
    m_on = on;
    m_folder = folder;
    m_slideTimer.setInterval(std::max(1, seconds) * MsPerSecond);
    m_everyRounds = std::max(1, everyRounds);
    if (!allowed()) {
        end();
    }
    m_roundTimer.setEnabled(allowed() && !m_listTurns);
}

void SlideShow::setFullScreen(bool on) {
    m_fullScreen = on;
    if (!on) {
        end();
        m_rounds = 0;
    }
    m_roundTimer.setEnabled(allowed() && !m_listTurns);
}

void SlideShow::setListPages(bool turns, int intervalMs) {
    m_listTurns = turns;
    m_roundTimer.setInterval(intervalMs);
    m_roundTimer.setEnabled(allowed() && !m_listTurns);
}

void SlideShow::setConnected(bool connected) {
    m_connected = connected;
    if (!connected) {
        // At once: the hall must see that the list is no longer live.
        end();
    }
    m_roundTimer.setEnabled(allowed() && !m_listTurns);
}

void SlideShow::roundEnded() {
    if (!allowed() || m_showing) {
        return;
    }
    if (++m_rounds >= m_everyRounds) {
        m_rounds = 0;
        showNext();
    }
}

QStringList SlideShow::picturesIn(const QString& folder) {
    if (folder.isEmpty()) {
        return {};
    }
    const QDir dir(folder);
    return dir.entryList(PictureNames, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

QImage SlideShow::readPicture(const QString& path, QSize screen) {
    QImageReader reader(path);
    reader.setAllocationLimit(AllocationLimitMb);
    const QSize size = reader.size();
    if (size.width() > LargestSide || size.height() > LargestSide) {
        qCWarning(lcDisplay).noquote()
            << "sponsor picture skipped, too large:" << path << size.width() << "x" << size.height();
        return {};
    }
    if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0 && size.isValid()) {
        // Drawn to the screen, not to the size the drawing happens to give.
        reader.setScaledSize(size.scaled(screen, Qt::KeepAspectRatio));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        qCWarning(lcDisplay).noquote() << "sponsor picture skipped:" << path << reader.errorString();
    }
    return picture;
}

void SlideShow::showNext() {
    const QStringList names = picturesIn(m_folder);
    if (names.isEmpty()) {
        return;
    }
    // The next name after the one shown last, round the folder as it stands now.
    const QFileInfo last(m_shownFile);
    const auto after =
        std::upper_bound(names.begin(), names.end(), last.fileName(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    const qsizetype first = m_shownFile.isEmpty() || after == names.end() ? 0 : after - names.begin();
    const QDir dir(m_folder);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = dir.filePath(names.at((first + i) % names.size()));
        const QImage picture = readPicture(path, m_screen);
        if (picture.isNull()) {
            continue;
        }
        m_shownFile = path;
        m_showing = true;
        m_roundTimer.setEnabled(false);
        m_show(picture);
        m_slideTimer.setEnabled(true);
        return;
    }
}

void SlideShow::end() {
    m_slideTimer.setEnabled(false);
    if (m_showing) {
        m_showing = false;
        m_hide();
    }
    m_roundTimer.setEnabled(allowed() && !m_listTurns);
}
