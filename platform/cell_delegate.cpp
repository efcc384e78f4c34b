// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/cell_delegate.h"

#include "platform/grid_model.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

struct CellDelegate::Kept {
    QTextLayout layout;
    // The height of the laid-out line, whole pixels, as the style places it in the cell.
    QSize size;
    // False where the text does not fit and the style ends it in an ellipsis.
    bool fits = false;
    // The pixels the glyphs may touch, from where the layout is drawn.
    QRect ink;

    Kept(const QString& text, const QFont& font)
        : layout(text, font) {}
};

namespace {

// The styles whose cells are the common style's: a background, then one text.
bool drawsCommonCells(const QStyle& style) {
    const QString name = style.name();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

// A cell that is a background and at most one line of text, as nothing but the style's common
// drawing of a table cell would draw it.
bool plainCell(const QStyleOptionViewItem& option) {
    constexpr auto Extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                            QStyleOptionViewItem::WrapText;
    constexpr auto Marked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    return !(option.features & Extras) && !(option.state & Marked) && option.direction == Qt::LeftToRight &&
           option.icon.isNull();
}

bool oneLine(const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return true;
}

} // namespace

CellDelegate::CellDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

CellDelegate::~CellDelegate() = default;

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(GridModel::NumberRole).toBool()) {
        option->font.setStyleStrategy(QFont::PreferNoShaping);
    }
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // A painter that clips already is the style's to clip further; other styles draw as they do.
    if (!m_keeping || !drawsCommonCells(*style) || !plainCell(cell) || painter->hasClipping()) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // As the style does: the text in the cell less its margins, on the cell's background.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    const Kept* kept = nullptr;
    if (!cell.text.isEmpty()) {
        kept = keptFor(cell, textRect.width());
        if (kept == nullptr) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            return;
        }
    }
    const Qt::BrushStyle backdrop = cell.backgroundBrush.style();
    if (backdrop != Qt::NoBrush && backdrop != Qt::SolidPattern) {
        painter->save();
        painter->setClipRect(cell.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        drawKept(painter, cell, textRect, kept);
        painter->restore();
        return;
    }
    // The style's background of a cell that is neither selected nor anything else: its brush,
    // if it has one, over the whole cell.
    if (backdrop == Qt::SolidPattern) {
        painter->fillRect(cell.rect, cell.backgroundBrush);
    }
    if (kept != nullptr) {
        const QPen pen = painter->pen();
        // The style clips the text to the cell; most texts' glyphs are well inside it.
        const QRect line =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, kept->size, textRect);
        const bool clip = !cell.rect.contains(kept->ink.translated(textRect.x(), line.top()));
        if (clip) {
            painter->setClipRect(cell.rect);
        }
        drawKept(painter, cell, textRect, kept);
        if (clip) {
            painter->setClipping(false);
        }
        painter->setPen(pen);
    }
}

void CellDelegate::drawKept(QPainter* painter, const QStyleOptionViewItem& cell, const QRect& textRect,
                            const Kept* kept) {
    if (kept == nullptr) {
        return;
    }
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    painter->setPen(cell.palette.color(group, QPalette::Text));
    const QRect line =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment, kept->size, textRect);
    kept->layout.draw(painter, QPointF(textRect.x(), line.top()));
}

const CellDelegate::Kept* CellDelegate::keptFor(const QStyleOptionViewItem& option, int width) const {
    if (option.text.size() > LongestKeptText || !oneLine(option.text)) {
        return nullptr;
    }
    Key key{option.text, fontNumber(option.font), static_cast<int>(option.displayAlignment), width};
    if (const auto found = m_layouts.constFind(key); found != m_layouts.cend()) {
        return (*found)->fits ? found->get() : nullptr;
    }
    if (m_layouts.size() >= MostKept) {
        m_layouts.clear();
        m_fonts.clear();
        key.font = fontNumber(option.font);
    }
    // Laid out as the style lays out a cell's text: one line as wide as the text's room.
    auto kept = std::make_shared<Kept>(option.text, option.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    kept->layout.setTextOption(textOption);
    kept->layout.setCacheEnabled(true);
    kept->layout.beginLayout();
    QTextLine line = kept->layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        // A text that takes a second line, or more than its room, is the style's to draw.
        kept->fits = !kept->layout.createLine().isValid() && line.naturalTextWidth() <= width;
    }
    kept->layout.endLayout();
    kept->size = kept->layout.boundingRect().size().toSize();
    // Where the glyphs' pixels may fall, from where the layout is drawn: their outlines' bounds,
    // and a pixel more on every side for the smoothed edges.
    QRectF ink;
    for (const QGlyphRun& run : kept->layout.glyphRuns()) {
        ink |= run.boundingRect();
    }
    kept->ink = ink.toAlignedRect().adjusted(-1, -1, 1, 1);
    const Kept* answer = kept->fits ? kept.get() : nullptr;
    m_layouts.insert(std::move(key), std::move(kept));
    return answer;
}

int CellDelegate::fontNumber(const QFont& font) const {
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == font) {
            return static_cast<int>(i);
        }
    }
    m_fonts.push_back(font);
    return static_cast<int>(m_fonts.size()) - 1;
}
