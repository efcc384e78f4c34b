// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/cell_delegate.h"

#include "platform/grid_model.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

struct CellDelegate::Kept {
    // The glyphs of the laid-out line and their positions from where the layout would be drawn
    // (one run a font: a text of one font has one), drawn as the layout draws them. The layout
    // itself is not kept: its shaping and itemising data are many times the glyphs'.
    QList<QGlyphRun> runs;
    // The height of the laid-out line, whole pixels, as the style places it in the cell.
    QSize size;
    // False where the text does not fit and the style ends it in an ellipsis.
    bool fits = false;
    // The pixels the glyphs may touch, from where the layout is drawn.
    QRect ink;
};

namespace {

// The kept glyphs, from the layout's position: the same glyphs at the same device positions
// as the layout's own drawing (positions are 1/64 pixel; at whole-pixel origins the sums are
// exact either way).
void drawRuns(QPainter* painter, const QPoint& at, const QList<QGlyphRun>& runs) {
    for (const QGlyphRun& run : runs) {
        painter->drawGlyphRun(at, run);
    }
}

// The pixels the glyphs touch when drawn, from where they are drawn, found by drawing them on
// an opaque image around their outlines' bounds: a glyph's image may reach past its outline
// (hinting, the smoothing of its edges).
QRect drawnInk(const QList<QGlyphRun>& runs, const QRect& outlines) {
    if (runs.isEmpty() || outlines.isEmpty()) {
        return {};
    }
    const int room = 4 + outlines.height() / 2;
    const QRect around = outlines.adjusted(-room, -room, room, room);
    QImage image(around.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawRuns(&painter, -around.topLeft(), runs);
    }
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != 0xffffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(around.topLeft());
}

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
    if (m_keeping && paintKept(painter, option, index)) {
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // A painter that clips to a part of the cell needs no more clipping; one that clips beyond
    // it is the style's to clip further. Other styles draw as they do.
    const bool clippedToCell =
        painter->hasClipping() && cell.rect.contains(painter->clipBoundingRect().toAlignedRect());
    if (!m_keeping || !commonCells(*style) || !plainCell(cell) ||
        (painter->hasClipping() && !clippedToCell)) {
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
        const bool clip =
            !clippedToCell && !cell.rect.contains(kept->ink.translated(textRect.x(), line.top()));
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

bool CellDelegate::paintKept(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    Look look;
    if (!lookOf(*painter, option, index, &look)) {
        return false;
    }
    drawLook(painter, option, look, option.rect);
    return true;
}

bool CellDelegate::lookOf(const QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index, Look* look) const {
    // What the style's option would be made of, read from the model straight, for a cell of one
    // short line of text that fits: the same text, font, colours and alignment, no more.
    if (!m_keeping) {
        return false;
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    if (!commonCells(*style) || !plainCell(option)) {
        return false;
    }
    const bool clippedToCell =
        painter.hasClipping() && option.rect.contains(painter.clipBoundingRect().toAlignedRect());
    if (painter.hasClipping() && !clippedToCell) {
        return false;
    }
    if (index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid()) {
        return false;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    look->backdrop = qvariant_cast<QBrush>(index.data(Qt::BackgroundRole));
    if (look->backdrop.style() != Qt::NoBrush && look->backdrop.style() != Qt::SolidPattern) {
        return false;
    }
    look->glyphs.reset();
    look->ink = QRect();
    if (text.isEmpty()) {
        return true;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    Qt::Alignment alignment = option.displayAlignment;
    if (const QVariant aligned = index.data(Qt::TextAlignmentRole); aligned.isValid()) {
        alignment = aligned.metaType() == QMetaType::fromType<Qt::Alignment>()
                        ? aligned.value<Qt::Alignment>()
                        : Qt::Alignment(aligned.toInt());
    }
    const ModelFont font =
        shownFont(index.data(Qt::FontRole), option.font, index.data(GridModel::NumberRole).toBool());
    look->glyphs = keptFor(text, font.shown, font.fontNo, alignment, option.direction, textRect.width());
    if (look->glyphs == nullptr) {
        return false;
    }
    if (const QVariant fore = index.data(Qt::ForegroundRole); fore.isValid()) {
        look->colour = qvariant_cast<QBrush>(fore).color();
    } else {
        QPalette::ColorGroup group =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) {
            group = QPalette::Inactive;
        }
        look->colour = option.palette.color(group, QPalette::Text);
    }
    const QRect line = QStyle::alignedRect(Qt::LayoutDirectionAuto, alignment, look->glyphs->size, textRect);
    look->at = QPoint(textRect.x(), line.top());
    const QRect ink = look->glyphs->ink.translated(look->at);
    // The style clips the text to the cell; most texts' glyphs are well inside it.
    look->clip = !clippedToCell && !option.rect.contains(ink);
    look->ink = ink & option.rect;
    return true;
}

void CellDelegate::drawLook(QPainter* painter, const QStyleOptionViewItem& option, const Look& look,
                            const QRect& backdropPart) {
    if (look.backdrop.style() == Qt::SolidPattern && !backdropPart.isEmpty()) {
        painter->fillRect(backdropPart, look.backdrop);
    }
    if (look.glyphs == nullptr) {
        return;
    }
    const QPen pen = painter->pen();
    painter->setPen(look.colour);
    if (look.clip) {
        painter->setClipRect(option.rect);
    }
    drawRuns(painter, look.at, look.glyphs->runs);
    if (look.clip) {
        painter->setClipping(false);
    }
    painter->setPen(pen);
}

CellDelegate::ModelFont CellDelegate::shownFont(const QVariant& modelFont, const QFont& viewFont,
                                                bool number) const {
    // The model gives the few fonts of a list as copies of each other, and the view its own at
    // every cell: found by their shared data at once, compared in full the first time only.
    const QFont* given = modelFont.isValid() ? static_cast<const QFont*>(modelFont.constData()) : nullptr;
    for (const ModelFont& known : m_modelFonts) {
        if (known.isNumber == number && known.hasModelFont == (given != nullptr) &&
            (given == nullptr ||
             (known.model == *given && known.model.resolveMask() == given->resolveMask())) &&
            known.view == viewFont && known.view.resolveMask() == viewFont.resolveMask()) {
            return known;
        }
    }
    // As the style's option gets it: the model's font over the view's.
    QFont shown = given != nullptr ? given->resolve(viewFont) : viewFont;
    if (number) {
        shown.setStyleStrategy(QFont::PreferNoShaping);
    }
    if (m_modelFonts.size() >= MostModelFonts) {
        m_modelFonts.clear();
    }
    const int fontNo = fontNumber(shown);
    return m_modelFonts.emplace_back(
        ModelFont{given != nullptr ? *given : QFont(), viewFont, shown, given != nullptr, number, fontNo});
}

bool CellDelegate::commonCells(const QStyle& style) const {
    if (m_commonStyle == &style) {
        return true;
    }
    if (!drawsCommonCells(style)) {
        return false;
    }
    m_commonStyle = &style;
    return true;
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
    drawRuns(painter, QPoint(textRect.x(), line.top()), kept->runs);
}

const CellDelegate::Kept* CellDelegate::keptFor(const QStyleOptionViewItem& option, int width) const {
    return keptFor(option.text, option.font, -1, option.displayAlignment, option.direction, width).get();
}

std::shared_ptr<const CellDelegate::Kept> CellDelegate::keptFor(const QString& text, const QFont& font,
                                                                int fontNo, Qt::Alignment alignment,
                                                                Qt::LayoutDirection direction,
                                                                int width) const {
    if (text.size() > LongestKeptText || !oneLine(text)) {
        return nullptr;
    }
    Key key{text, fontNo >= 0 ? fontNo : fontNumber(font), static_cast<int>(alignment), width};
    if (const auto found = m_layouts.constFind(key); found != m_layouts.cend()) {
        return (*found)->fits ? *found : nullptr;
    }
    if (m_layouts.size() >= MostKept) {
        m_layouts.clear();
        m_fonts.clear();
        m_modelFonts.clear();
        key.font = fontNumber(font);
    }
    // Laid out as the style lays out a cell's text: one line as wide as the text's room.
    auto kept = std::make_shared<Kept>();
    QTextLayout layout(text, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(direction);
    textOption.setAlignment(QStyle::visualAlignment(direction, alignment));
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        // A text that takes a second line, or more than its room, is the style's to draw.
        kept->fits = !layout.createLine().isValid() && line.naturalTextWidth() <= width;
    }
    layout.endLayout();
    kept->size = layout.boundingRect().size().toSize();
    if (kept->fits) {
        kept->runs = layout.glyphRuns();
    }
    // Where the glyphs' pixels may fall, from where the layout is drawn: their outlines' bounds,
    // and a pixel more on every side for the smoothed edges.
    QRectF ink;
    for (const QGlyphRun& run : std::as_const(kept->runs)) {
        ink |= run.boundingRect();
    }
    kept->ink = ink.toAlignedRect().adjusted(-1, -1, 1, 1);
    kept->ink |= drawnInk(kept->runs, kept->ink).adjusted(-1, -1, 1, 1);
    std::shared_ptr<const Kept> answer = kept->fits ? kept : nullptr;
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
