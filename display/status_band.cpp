#include "display/status_band.h"

#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int SmallestHeight = 22;
// A thirty-second of the height: 33 pixels on a 1080-line screen.
constexpr int HeightShare = 32;
constexpr double TextShare = 0.6;
constexpr int Gap = 4;
constexpr int SmallestTextPixels = 10;
const QColor WarningBackground{0xb0, 0x00, 0x00};

} // namespace

StatusBand::StatusBand(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(true);
    setIndent(6);
    setStatus(QString(), false);
}

void StatusBand::setStatus(const QString& text, bool warning) {
    m_warning = warning;
    QPalette colours = palette();
    const QPalette standard;
    colours.setColor(QPalette::Window, warning ? WarningBackground : standard.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, warning ? QColor(Qt::white) : standard.color(QPalette::Text));
    setPalette(colours);
    QFont bold = font();
    bold.setBold(warning);
    setFont(bold);
    setText(text);
    setVisible(!text.isEmpty());
    fitText();
}

int StatusBand::heightFor(int areaHeight) {
    return std::max(SmallestHeight, areaHeight / HeightShare);
}

int StatusBand::roomBelowFor(int areaHeight) {
    return heightFor(areaHeight) + Gap;
}

QRect StatusBand::place(const QRect& area, const QRect& grid) {
    const int height = heightFor(area.height());
    if (area.bottom() - grid.bottom() >= height + Gap) {
        return {area.left(), grid.bottom() + 1 + Gap, area.width(), height};
    }
    return {area.left(), area.bottom() + 1 - height, area.width(), height};
}

void StatusBand::placeBeside(const QRect& grid) {
    if (parentWidget() == nullptr) {
        return;
    }
    const QRect area = parentWidget()->rect();
    setGeometry(place(area, grid));
    fitText();
    raise();
}

void StatusBand::fitText() {
    // As large as the band's height allows, smaller where a long line would not fit its width.
    QFont sized = font();
    int pixels = static_cast<int>(height() * TextShare);
    for (; pixels > SmallestTextPixels; --pixels) {
        sized.setPixelSize(pixels);
        if (QFontMetrics(sized).horizontalAdvance(text()) + 2 * indent() <= width()) {
            break;
        }
    }
    sized.setPixelSize(std::max(pixels, SmallestTextPixels));
    setFont(sized);
}
