// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/spectator_window.h"

#include "display/caption_band.h"
#include "display/list_scale.h"
#include "display/phone_code.h"
#include "display/slide_show.h"
#include "display/spectator_display.h"
#include "display/squad_display.h"
#include "display/status_band.h"
#include "display/status_line.h"
#include "display/waiting_view.h"
#include "platform/grid_model.h"
#include "platform/grid_view.h"
#include "platform/picture_files.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>
#include <iterator>

static_assert(GridView::HeaderHeight == listdesign::HeaderHeight, "the grid's header row is the layout's");

SpectatorWindow::SpectatorWindow(SpectatorDisplay& display, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_display(display)
    , m_inner(new QWidget(this))
    , m_grid(nullptr)
    , m_band(nullptr)
    , m_waiting(nullptr)
    , m_caption(nullptr)
    , m_phone(nullptr) {
    setObjectName(QStringLiteral("frmÅskådarbild"));
    setWindowTitle(QStringLiteral("Skjutlagslista"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The grid is placed in twips within the window's inner area, as its Load event says.
    m_grid = new GridView(m_inner);
    m_grid->setObjectName(QStringLiteral("vbagrVisa"));
    m_gridFrameStyle = m_grid->frameStyle();
    m_band = new StatusBand(m_inner);
    m_caption = new CaptionBand(m_inner);
    m_caption->hide();
    m_phone = new PhoneCode(m_inner);
    m_waiting = new WaitingView(m_inner);
    m_slide = new QLabel(m_inner);
    m_slide->setObjectName(QStringLiteral("sponsorSlide"));
    m_slide->setAlignment(Qt::AlignCenter);
    m_slide->setAutoFillBackground(true);
    QPalette black = m_slide->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_slide->setPalette(black);
    m_slide->hide();
    m_slides = std::make_unique<SlideShow>(
        display.platform().clock,
        [this](const QImage& picture) {
            const QSize room = m_inner->size();
            QImage fitted = picture.size().width() > room.width() || picture.size().height() > room.height()
                                ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : picture;
            m_slide->setPixmap(QPixmap::fromImage(fitted));
            m_slide->setAccessibleName(QStringLiteral("Sponsorbild"));
            m_slide->setGeometry(m_inner->rect());
            m_slide->show();
            m_slide->raise();
        },
        [this] {
            m_slide->hide();
            m_slide->clear();
        });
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
    const bool wasShown = captionShown();
    m_caption->setCaption(caption);
    if (captionShown() != wasShown) {
        fitListToWindow();
    }
}

bool SpectatorWindow::captionShown() const {
    return m_fullScreen && !m_caption->caption().isEmpty();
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
    const StatusFacts& facts = m_status->facts();
    m_slides->setConnected(facts.link != StatusFacts::Link::Lost &&
                           facts.link != StatusFacts::Link::Reconnecting);
    // The page timer brought the first page back: a full round of the pages is over.
    if (facts.pages > 1 && facts.page == 1 && m_lastPage > 1) {
        m_slides->roundEnded();
    }
    m_lastPage = facts.page;
    if (phoneAddress() != m_phone->address()) {
        // The code takes its room from the list.
        fitListToWindow();
    }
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
    m_fullScreen = on;
    m_slides->setFullScreen(on);
    // The room the list leaves (beside the phones' code, the margin) in the list's own white.
    m_inner->setAutoFillBackground(on);
    QPalette colours = m_inner->palette();
    colours.setColor(QPalette::Window,
                     on ? colours.color(QPalette::Base) : QPalette().color(QPalette::Window));
    m_inner->setPalette(colours);
    m_grid->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Nor a frame around the grid: its pixels go to the lanes.
    m_grid->setFrameStyle(on ? int(QFrame::NoFrame) : m_gridFrameStyle);
    // Without a scroll bar the columns may take its room.
    fitListToWindow();
}

void SpectatorWindow::listRefreshed() {
    fitListToWindow();
}

QString SpectatorWindow::phoneAddress() const {
    if (!m_fullScreen || !m_display.hallOptions().phoneCodeShown || m_status == nullptr) {
        return {};
    }
    return m_status->facts().webAddress;
}

QRect SpectatorWindow::listArea() const {
    QRect area = m_inner->rect();
    const int margin =
        m_fullScreen ? std::clamp(m_display.hallOptions().marginPercent, 0, HallOptions::MostMarginPercent)
                     : 0;
    // A television that overscans cuts its picture's edges: the list stays inside them.
    return area.adjusted(area.width() * margin / 100, area.height() * margin / 100,
                         -area.width() * margin / 100, -area.height() * margin / 100);
}

void SpectatorWindow::fitListToWindow() {
    if (!m_logic) {
        return;
    }
    const GridModel& model = m_grid->gridModel();
    m_area = listArea();
    m_phone->setAddress(phoneAddress());
    m_phone->fitTo(m_inner->height());
    m_phone->setVisible(m_phone->hasCode());
    QSize listSize = m_area.size();
    if (m_phone->hasCode()) {
        // Beside the list where the screen is wide, below it where the screen stands upright.
        if (m_area.width() >= m_area.height()) {
            listSize.rwidth() -= m_phone->width() + PhoneCodeGap;
        } else {
            listSize.rheight() -= m_phone->height() + PhoneCodeGap;
        }
    }
    ListWindow window;
    window.area = listSize;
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
    window.lanes = m_display.hallOptions().lanes;
    if (captionShown()) {
        window.roomAbove = [](double factor) {
            return CaptionBand::heightAt(factor);
        };
    }
    const ListScale scale = fitList(window);
    m_scale = scale.factor;
    m_band->setListScale(scale.factor);
    m_grid->showAtScale(scale.factor, scale.headerHeight,
                        scale.isDesign() ? std::vector<int>() : scale.columnWidths);
    const int captionHeight = captionShown() ? CaptionBand::heightAt(scale.factor) : 0;
    m_grid->setGeometry(QRect(m_area.topLeft() + QPoint(0, captionHeight), scale.grid));
    placeAround();
    const HallOptions& hall = m_display.hallOptions();
    m_slides->setOptions(hall.slidesOn, hall.slidesFolder, hall.slideSeconds, hall.slideEveryRounds);
    m_slides->setScreenSize(m_inner->size());
    m_slides->setListPages(m_grid->RowCount() > scale.lanesPerPage,
                           m_display.environment().lngBytIntervall());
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

void SpectatorWindow::hallOptionsChanged() {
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

namespace {

// Raises widgets, each over the one before it, to the top of their parent's stack, unless they
// stand so already: a raise draws the widget again.
void stackOnTop(const QWidget& parent, std::initializer_list<QWidget*> order) {
    auto wanted = std::rbegin(order);
    const QObjectList& children = parent.children();
    for (auto child = children.crbegin(); child != children.crend() && wanted != std::rend(order); ++child) {
        if (!(*child)->isWidgetType()) {
            continue;
        }
        if (*child != *wanted) {
            break;
        }
        ++wanted;
    }
    if (wanted == std::rend(order)) {
        return;
    }
    for (QWidget* widget : order) {
        widget->raise();
    }
}

} // namespace

void SpectatorWindow::placeAround() {
    m_waiting->setGeometry(m_inner->rect());
    const QRect area = m_area.isValid() ? m_area : m_inner->rect();
    m_band->placeBeside(m_grid->geometry(), area);
    m_caption->setVisible(captionShown());
    if (captionShown()) {
        m_caption->placeAt(area, m_scale);
    }
    if (m_phone->hasCode()) {
        // In the status band's right-hand corner, above it; below the list on an upright screen.
        const QRect grid = m_grid->geometry();
        const int bottom = m_band->isVisible() ? m_band->geometry().top() - PhoneCodeGap : area.bottom();
        const int top =
            area.width() >= area.height() ? bottom - m_phone->height() + 1 : grid.bottom() + 1 + PhoneCodeGap;
        m_phone->move(area.right() + 1 - m_phone->width(), top);
    }
    m_slide->setGeometry(m_inner->rect());
    // The band over the list's foot, the code over the band; nothing of the list's own stands over
    // the waiting view; a sponsor's picture over everything.
    if (m_phone->hasCode()) {
        stackOnTop(*m_inner, {m_band, m_phone, m_waiting, m_slide});
    } else {
        stackOnTop(*m_inner, {m_band, m_waiting, m_slide});
    }
}

void SpectatorWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // Shown again after the settings: the hall's options may have changed.
    fitListToWindow();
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
