// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/timer.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class Clock;

// The sponsors' pictures between the rounds of pages, in full screen: after every few full rounds
// of the pages, the next picture of the folder (PNG, JPEG or SVG, in the order of their names) for
// some seconds, then the list again. A list that fits one page counts a round each page interval.
// The folder is read afresh before each picture, so that a picture added or taken away is seen
// without a restart; a file that cannot be read, or is too large, is skipped and logged. A lost
// connection ends a picture at once and shows none until the link is back, so that the red status
// line is seen.
class SlideShow {
public:
    // A picture is read at most this many pixels wide and high, and with at most this many
    // megabytes of memory for the reader.
    static constexpr int LargestSide = 8192;
    static constexpr int AllocationLimitMb = 256;

    SlideShow(Clock& clock, std::function<void(const QImage&)> show, std::function<void()> hide);

    // The hall's options: on or off, the folder, the seconds a picture stands and the rounds between two.
    void setOptions(bool on, const QString& folder, int seconds, int everyRounds);
    // Only full screen shows pictures; leaving it ends one at once.
    void setFullScreen(bool on);
    // The screen's size, to which an SVG picture is drawn.
    void setScreenSize(QSize size) { m_screen = size; }
    // Whether the list turns its pages (the page timer counts the rounds) and the page interval,
    // at which a list of one page counts them itself.
    void setListPages(bool turns, int intervalMs);
    // The page timer brought the first page back: one full round of the pages is over.
    void roundEnded();
    // The link: a lost connection ends a picture at once.
    void setConnected(bool connected);

    [[nodiscard]] bool showing() const { return m_showing; }
    // The file of the picture shown last.
    [[nodiscard]] const QString& shownFile() const { return m_shownFile; }

    // The picture files of folder that the show takes, in the order of their names.
    [[nodiscard]] static QStringList picturesIn(const QString& folder);
    // The picture at path, read within the caps, SVG drawn to fit screen; a null image when the
    // file cannot be read or is too large (and the log says why).
    [[nodiscard]] static QImage readPicture(const QString& path, QSize screen);

private:
    void showNext();
    void end();
    [[nodiscard]] bool allowed() const { return m_on && m_fullScreen && m_connected; }

    std::function<void(const QImage&)> m_show;
    std::function<void()> m_hide;
    Timer m_slideTimer;
    Timer m_roundTimer;
    bool m_on = false;
    bool m_fullScreen = false;
    bool m_connected = true;
    bool m_listTurns = false;
    bool m_showing = false;
    QString m_folder;
    int m_everyRounds = 1;
    int m_rounds = 0;
    QString m_shownFile;
    QSize m_screen{1920, 1080};
};
