// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/display_host.h"
#include "display/list_scale.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class frmÅskådarbild;
class CaptionBand;
class GridView;
class PhoneCode;
class QLabel;
class SlideShow;
class SpectatorDisplay;
class StatusBand;
class StatusLine;
class WaitingView;

// The display window "Skjutlagslista" on screen: a child window of the program's frame, maximised
// by its design, holding the grid vbagrVisa. Making it loads it (its Load event runs);
// closing it through its frame unloads it, tells unloaded() and destroys it.
class SpectatorWindow final : public QMdiSubWindow, public DisplayHost {
    Q_OBJECT

public:
    explicit SpectatorWindow(SpectatorDisplay& display, QWidget* parent = nullptr);
    ~SpectatorWindow() override;

    [[nodiscard]] frmÅskådarbild& logic() { return *m_logic; }
    [[nodiscard]] GridView& grid() { return *m_grid; }

    void setCaption(const QString& caption) override;
    [[nodiscard]] QString caption() const override;
    void setIcon(const QString& path) override;
    void listRefreshed() override;

    // Draws the list at the largest scale its area holds, as the window's size now allows.
    void fitListToWindow();
    // The hall's options (lanes a page, margin, the phones' code) changed: fitted anew.
    void hallOptionsChanged();
    [[nodiscard]] CaptionBand& captionBand() const { return *m_caption; }
    [[nodiscard]] PhoneCode& phoneCode() const { return *m_phone; }
    [[nodiscard]] SlideShow& slideShow() const { return *m_slides; }
    // The sponsor's picture, over the whole window while it stands.
    [[nodiscard]] QLabel& slide() const { return *m_slide; }
    // The caption band stands above the list: in full screen, once a list has a caption.
    [[nodiscard]] bool captionShown() const;

    // Shows line's text in the status band, and while the grid has no rows the waiting view,
    // with programName, in place of the empty grid.
    void followStatus(StatusLine& line, const QString& programName);
    // Full screen for the audience: no frame, no caption, no scroll bar.
    void setFullScreen(bool on);
    [[nodiscard]] StatusBand& statusBand() const { return *m_band; }
    [[nodiscard]] WaitingView& waitingView() const { return *m_waiting; }

signals:
    // The operator closed the window: it is unloaded and about to be destroyed.
    void unloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Fits the list to the window's area as it changes its size, and keeps the band beside the
    // grid and the waiting view over it as either changes its place.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStatus();
    void placeAround();

    // The code's gap to the list and the band beside it.
    static constexpr int PhoneCodeGap = 8;
    // The address the phones' code shows now: in full screen with the web view on, unless hidden.
    [[nodiscard]] QString phoneAddress() const;
    // The inner area less the margin full screen keeps at each edge.
    [[nodiscard]] QRect listArea() const;

    SpectatorDisplay& m_display;
    QWidget* m_inner;
    GridView* m_grid;
    StatusBand* m_band;
    WaitingView* m_waiting;
    CaptionBand* m_caption;
    PhoneCode* m_phone;
    QLabel* m_slide = nullptr;
    std::unique_ptr<SlideShow> m_slides;
    int m_lastPage = 1;
    QRect m_area;
    double m_scale = 1.0;
    bool m_fullScreen = false;
    QPointer<StatusLine> m_status;
    QString m_programName;
    // The widest each column's texts have needed since its layout, at m_needsScale: columns only
    // ever grow while results come in, so that a list does not shift with every block.
    struct Widest {
        std::vector<int> pixels;
        double scale = 0.0;
        // The widest seen since the last layout, at this scale, as measure says it now.
        int operator()(int column, double atScale, int columns, const std::function<int()>& measure);
    };
    Widest m_needs;
    Widest m_wholes;
    // The grid's frame as a window shows it; full screen shows none.
    int m_gridFrameStyle = 0;
    std::unique_ptr<frmÅskådarbild> m_logic;
    bool m_shownOnce = false;
};
