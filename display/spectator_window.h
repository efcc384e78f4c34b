#pragma once

#include "display/display_host.h"

#include <QMdiSubWindow>

#include <memory>

class frmÅskådarbild;
class GridView;
class SquadDisplay;

// The display window "Skjutlagslista" on screen: a child window of the program's frame, maximised
// by its design, holding the grid vbagrVisa. Making it loads it (its Load event runs);
// closing it through its frame unloads it, tells unloaded() and destroys it.
class SpectatorWindow final : public QMdiSubWindow, public DisplayHost {
    Q_OBJECT

public:
    explicit SpectatorWindow(SquadDisplay& display, QWidget* parent = nullptr);
    ~SpectatorWindow() override;

    [[nodiscard]] frmÅskådarbild& logic() { return *m_logic; }
    [[nodiscard]] GridView& grid() { return *m_grid; }

    void setCaption(const QString& caption) override;
    [[nodiscard]] QString caption() const override;
    void setIcon(const QString& path) override;

signals:
    // The operator closed the window: it is unloaded and about to be destroyed.
    void unloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    GridView* m_grid;
    std::unique_ptr<frmÅskådarbild> m_logic;
    bool m_shownOnce = false;
};
