// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/spectator_window.h"

#include "display/list_scale.h"
#include "display/spectator_display.h"
#include "display/squad_display.h"
#include "display/status_band.h"
#include "display/status_line.h"
#include "display/waiting_view.h"
#include "platform/grid_model.h"
#include "platform/grid_view.h"
#include "platform/picture_files.h"

#include <QCloseEvent>

#include <algorithm>

static_assert(GridView::HeaderHeight == listdesign::HeaderHeight, "the grid's header row is the layout's");

SpectatorWindow::SpectatorWindow(SquadDisplay& display, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_display(display)
    , m_inner(new QWidget(this))
    , m_grid(nullptr)
    , m_band(nullptr)
    , m_waiting(nullptr) {
    setObjectName(QStringLiteral("frmÅskådarbild"));
    setWindowTitle(QStringLiteral("Skjutlagslista"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The grid is placed in twips within the window's inner area, as its Load event says.
    m_grid = new GridView(m_inner);
    m_grid->setObjectName(QStringLiteral("vbagrVisa"));
    m_gridFrameStyle = m_grid->frameStyle();
    m_band = new StatusBand(m_inner);
    m_waiting = new WaitingView(m_inner);
    m_waiting->hide();
    setWidget(m_inner);
    m_inner->installEventFilter(this);
    m_grid->installEventFilter(this);
    // New columns need anew what their texts need.
    connect(&m_grid->gridModel(), &QAbstractItemModel::modelReset, this, [this] {
        m_needs.pixels.clear();
        m_wholes.pixels.clear();
    });

    m_logic = std::make_unique<frmÅskådarbild>(display, *m_grid, *this);
    m_logic->Load();
    // Maximised by its design; the state takes effect when the window first stands in an area.
    setWindowState(Qt::WindowMaximized);
}

// The logic goes before the grid it writes to, which goes with the window's children.
SpectatorWindow::~SpectatorWindow() = default;

void SpectatorWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

QString SpectatorWindow::caption() const {
    return windowTitle();
}

void SpectatorWindow::setIcon(const QString& path) {
    // A missing or unreadable icon file leaves the window with the icon it has.
    const QIcon icon = loadIcon(path);
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
}

void SpectatorWindow::followStatus(StatusLine& line, const QString& programName) {
    m_status = &line;
    m_programName = programName;
    connect(&line, &StatusLine::changed, this, &SpectatorWindow::showStatus);
    const GridModel* model = &m_grid->gridModel();
    connect(model, &QAbstractItemModel::rowsInserted, this, &SpectatorWindow::showStatus);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SpectatorWindow::showStatus);
    connect(model, &QAbstractItemModel::modelReset, this, &SpectatorWindow::showStatus);
    showStatus();
}

void SpectatorWindow::showStatus() {
    if (m_status == nullptr) {
        return;
    }
    m_band->setStatus(m_status->text(), m_status->warning());
    m_waiting->setScreen(waitingScreen(m_programName, m_status->facts()));
    // Until a list has really been shown (a block whose header could be read), the waiting view
    // stands in, whatever rows a spoiled block left in the grid. Once one has, a list without
    // lanes is still a list: its columns stay in view, with no rows.
    m_waiting->setVisible(m_status->waitingForList());
    placeAround();
}

void SpectatorWindow::setFullScreen(bool on) {
    const bool shown = isVisible();
    const Qt::WindowStates state = windowState();
    // A new set of flags takes the window off screen; it comes back as it stood.
    setWindowFlag(Qt::FramelessWindowHint, on);
    if (shown && state.testFlag(Qt::WindowMaximized)) {
        // Maximised again from the normal state, so that the frame window takes its buttons and
        // its caption back into the menu bar and the frame's caption, as before.
        setWindowState(state & ~Qt::WindowMaximized);
        showMaximized();
    } else {
        setWindowState(state);
        if (shown) {
            show();
        }
    }
    m_grid->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Nor a frame around the grid: its pixels go to the lanes.
    m_grid->setFrameStyle(on ? int(QFrame::NoFrame) : m_gridFrameStyle);
    // Without a scroll bar the columns may take its room.
    fitListToWindow();
}

void SpectatorWindow::listRefreshed() {
    fitListToWindow();
}

void SpectatorWindow::fitListToWindow() {
    if (!m_logic) {
        return;
    }
    const GridModel& model = m_grid->gridModel();
    ListWindow window;
    window.area = m_inner->size();
    window.fontSize = m_logic->fntNormal() ? m_logic->fntNormal()->pointSize() : listdesign::Size12.pointSize;
    for (int column = 1; column <= model.ColumnCount(); ++column) {
        window.designWidths.push_back(model.columnWidth(column).value_or(0));
    }
    window.need = [this, &model](int column, double factor) {
        return m_needs(column, factor, model.ColumnCount(), [&] { return model.textNeed(column, factor); });
    };
    window.whole = [this, &model](int column, double factor) {
        return m_wholes(column, factor, model.ColumnCount(),
                        [&] { return model.wholeWidth(column, factor); });
    };
    if (m_grid->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        window.scrollBarRoom = 0;
    }
    window.gridFrame = 2 * m_grid->frameWidth();
    // The band grows with the list; the list keeps its room free below it, so that no lane goes
    // under it.
    window.roomBelow = [](double factor) {
        return StatusBand::roomBelowAt(factor);
    };
    window.lanes = m_pageLanes;
    const ListScale scale = fitList(window);
    m_band->setListScale(scale.factor);
    m_grid->showAtScale(scale.factor, scale.headerHeight,
                        scale.isDesign() ? std::vector<int>() : scale.columnWidths);
    m_grid->setGeometry(QRect(m_grid->pos(), scale.grid));
    // Marks are for the hall's larger screens; the layout's own screen shows the list as it was.
    m_grid->gridModel().setMarksShown(!scale.isDesign());
    const listdesign::FontDesign& design = listdesign::forFontSize(window.fontSize);
    const bool designedPage = scale.isDesign() && scale.lanesPerPage == design.lanesPerPage;
    const std::optional<int> lanes = designedPage ? std::nullopt : std::optional<int>(scale.lanesPerPage);
    if (lanes != m_display.lanesShown()) {
        m_display.setLanesShown(lanes, m_grid->RowCount());
        if (m_grid->RowCount() <= scale.lanesPerPage) {
            // A page that now holds the whole list shows it from the top.
            m_display.state().intScrollRad = 1;
            m_grid->scrollToTop();
        }
    }
}

void SpectatorWindow::setPageLanes(const PageLanes& lanes) {
    m_pageLanes = lanes;
    fitListToWindow();
}

int SpectatorWindow::Widest::operator()(int column, double atScale, int columns,
                                        const std::function<int()>& measure) {
    if (atScale != scale || static_cast<int>(pixels.size()) != columns) {
        pixels.assign(columns, 0);
        scale = atScale;
    }
    int& widest = pixels[column - 1];
    widest = std::max(widest, measure());
    return widest;
}

bool SpectatorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_inner && event->type() == QEvent::Resize) {
        // A window of any size re-fits the list at once, without waiting for the next block.
        fitListToWindow();
    }
    if ((watched == m_inner || watched == m_grid) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeAround();
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void SpectatorWindow::placeAround() {
    m_waiting->setGeometry(m_inner->rect());
    m_waiting->raise();
    m_band->placeBeside(m_grid->geometry());
}

void SpectatorWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // A window made maximised before it had an area to fill is sized to the area now.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (isMaximized() && mdiArea() != nullptr) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            showMaximized();
        }
    }
}

void SpectatorWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    m_logic->Unload();
    emit unloaded();
    if (m_logic->refreshRunning()) {
        // Closed from inside the refresh's yield: the refresh still writes to this window and its
        // grid, so the window only goes away once the refresh has ended.
        event->ignore();
        hide();
        m_logic->whenRefreshDone([this] { deleteLater(); });
    }
}
