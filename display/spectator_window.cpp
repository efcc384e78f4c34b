#include "display/spectator_window.h"

#include "display/spectator_display.h"
#include "platform/grid_view.h"
#include "platform/picture_files.h"

#include <QCloseEvent>

SpectatorWindow::SpectatorWindow(SquadDisplay& display, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_grid(nullptr) {
    setObjectName(QStringLiteral("frmÅskådarbild"));
    setWindowTitle(QStringLiteral("Skjutlagslista"));
    setAttribute(Qt::WA_DeleteOnClose);

    // The grid is placed in twips within the window's inner area, as its Load event says.
    auto* inner = new QWidget(this);
    m_grid = new GridView(inner);
    m_grid->setObjectName(QStringLiteral("vbagrVisa"));
    setWidget(inner);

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
