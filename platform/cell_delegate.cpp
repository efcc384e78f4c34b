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

#include <algorithm>
#include <cwchar>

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
    // The pixels they touch, drawn.
    QRect touched;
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
    // Row by row, from each end of the row to its first and last inked pixel: the scan is a
    // large part of laying a text out, as many texts are laid out at a list's first pages.
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = image.bytesPerLine();
    const uchar* bits = image.constBits();
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bits + y * stride);
        int first = 0;
        while (first < width && line[first] == 0xffffffff) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        while (line[last] == 0xffffffff) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(around.topLeft());
}

// Pixels of one colour in a row, with the C library's wide fill where a wide character is a
// pixel's size (vectorised there, as a plain loop is not).
void fillPixels(QRgb* pixels, int count, QRgb colour) {
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(colour),
                static_cast<std::size_t>(count));
    } else {
        std::fill_n(pixels, count, colour);
    }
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

struct CellDelegate::Picture {
    // A run of pixels of a row the glyphs change: where it starts in the row, how long it is.
    struct Run {
        quint16 x;
        quint16 length;
    };
    // A row's first run and the number of its first run's first colour.
    struct Row {
        quint32 run;
        quint32 colour;
    };
    // Where the glyphs' pixels are from where the layout is drawn; the background's pixel; the
    // palette of the colours.
    QRect rect;
    QRgb background = 0;
    int palette = 0;
    // The runs of row y from rows[y] to rows[y + 1], their colours one after the other.
    std::vector<Row> rows;
    std::vector<Run> runs;
    std::vector<uchar> colours;
};

std::shared_ptr<const CellDelegate::Picture> CellDelegate::pictureOf(const Look& look,
                                                                     const QBrush& background,
                                                                     QImage::Format format,
                                                                     qsizetype mostBytes) const {
    if (look.glyphs == nullptr || look.clip || background.style() != Qt::SolidPattern ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)) {
        return nullptr;
    }
    const bool hasBackdrop = look.backdrop.style() == Qt::SolidPattern;
    const QRgb colour = look.colour.rgba();
    const QRgb under = background.color().rgba();
    const QRgb backdrop = hasBackdrop ? look.backdrop.color().rgba() : 0;
    int paletteNo = 0;
    for (; paletteNo < static_cast<int>(m_palettes.size()); ++paletteNo) {
        const Palette& palette = m_palettes[static_cast<std::size_t>(paletteNo)];
        if (palette.colour == colour && palette.background == under && palette.hasBackdrop == hasBackdrop &&
            palette.backdrop == backdrop && palette.format == format) {
            break;
        }
    }
    if (paletteNo < static_cast<int>(m_palettes.size())) {
        if (const auto found = m_pictures.constFind(PictureKey{look.glyphs.get(), paletteNo});
            found != m_pictures.cend()) {
            ++m_picturesDrawn;
            return *found;
        }
    }
    const QRect& touched = look.glyphs->touched;
    if (touched.width() > 0xffff || qsizetype(touched.width()) * touched.height() > mostBytes / 4) {
        return nullptr;
    }
    // Drawn as the cell is drawn on the backing store: the background filled, the backdrop over
    // it, then the glyphs, at a whole-pixel offset from where the cell draws them (so every
    // glyph falls on the same fraction of a pixel), with a pixel more each side that no glyph
    // touches.
    const QRect around = touched.adjusted(-1, -1, 1, 1);
    QImage drawn(around.size(), format);
    {
        QPainter painter(&drawn);
        painter.fillRect(drawn.rect(), background);
        if (hasBackdrop) {
            painter.fillRect(drawn.rect(), look.backdrop);
        }
        painter.setPen(look.colour);
        drawRuns(&painter, -around.topLeft(), look.glyphs->runs);
    }
    const QRgb backgroundPixel = reinterpret_cast<const QRgb*>(drawn.constScanLine(0))[0];
    std::vector<Picture::Row> rows;
    std::vector<Picture::Run> runs;
    std::vector<QRgb> colours;
    for (int y = 1; y <= touched.height(); ++y) {
        rows.push_back({static_cast<quint32>(runs.size()), static_cast<quint32>(colours.size())});
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y)) + 1;
        for (int x = 0; x < touched.width();) {
            if (line[x] == backgroundPixel) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < touched.width() && line[x] != backgroundPixel) {
                colours.push_back(line[x]);
                ++x;
            }
            runs.push_back({static_cast<quint16>(first), static_cast<quint16>(x - first)});
        }
    }
    rows.push_back({static_cast<quint32>(runs.size()), static_cast<quint32>(colours.size())});
    const qsizetype bytes = qsizetype(sizeof(Picture)) + qsizetype(rows.size() * sizeof(Picture::Row)) +
                            qsizetype(runs.size() * sizeof(Picture::Run)) + qsizetype(colours.size());
    if (bytes > mostBytes / 4) {
        return nullptr;
    }
    if (m_pictureBytes + bytes > mostBytes) {
        // Full: started again where the pictures kept were drawn less often than pictures were
        // wanted and not made (the texts shown are others now), and none made otherwise (the
        // texts shown in turn are more than fit: those kept are drawn still).
        if (m_picturesMissed <= m_picturesDrawn) {
            ++m_picturesMissed;
            return nullptr;
        }
        dropPictures();
        paletteNo = 0;
    }
    if (paletteNo == static_cast<int>(m_palettes.size())) {
        m_palettes.push_back(Palette{colour, under, backdrop, hasBackdrop, format, {}, {}});
        m_pictureBytes += qsizetype(sizeof(Palette)) + 256 * qsizetype(sizeof(QRgb) + 16);
    }
    Palette& palette = m_palettes[static_cast<std::size_t>(paletteNo)];
    auto picture = std::make_shared<Picture>();
    picture->rect = touched;
    picture->background = backgroundPixel;
    picture->palette = paletteNo;
    picture->rows = std::move(rows);
    picture->runs = std::move(runs);
    picture->colours.resize(colours.size());
    QRgb last = 0;
    int lastNumber = -1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (lastNumber < 0 || colours[i] != last) {
            auto known = palette.numbers.constFind(colours[i]);
            if (known == palette.numbers.cend()) {
                if (palette.colours.size() >= 256) {
                    // Not the blends of one colour over one background.
                    return nullptr;
                }
                known = palette.numbers.insert(colours[i], static_cast<uchar>(palette.colours.size()));
                palette.colours.push_back(colours[i]);
            }
            last = colours[i];
            lastNumber = *known;
        }
        picture->colours[i] = static_cast<uchar>(lastNumber);
    }
    m_pictureBytes += bytes;
    return *m_pictures.insert(PictureKey{look.glyphs.get(), paletteNo}, std::move(picture));
}

QRect CellDelegate::pictureRect(const Look& look, const Picture& picture) {
    return picture.rect.translated(look.at);
}

void CellDelegate::writePicture(uchar* bits, qsizetype bytesPerLine, const QPoint& origin, const QRect& fill,
                                const QRect& pictured, const Picture& picture) const {
    for (int y = fill.top(); y <= fill.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + qsizetype(y + origin.y()) * bytesPerLine) + origin.x();
        fillPixels(line + fill.left(), fill.width(), picture.background);
    }
    const QRgb* palette = m_palettes[static_cast<std::size_t>(picture.palette)].colours.data();
    for (int row = 0; row < pictured.height(); ++row) {
        auto* line =
            reinterpret_cast<QRgb*>(bits + qsizetype(pictured.top() + row + origin.y()) * bytesPerLine) +
            origin.x() + pictured.left();
        const Picture::Row& from = picture.rows[static_cast<std::size_t>(row)];
        const uchar* colours = picture.colours.data() + from.colour;
        const quint32 end = picture.rows[static_cast<std::size_t>(row) + 1].run;
        for (quint32 r = from.run; r < end; ++r) {
            const Picture::Run& run = picture.runs[r];
            QRgb* pixel = line + run.x;
            for (int x = 0; x < run.length; ++x) {
                pixel[x] = palette[colours[x]];
            }
            colours += run.length;
        }
    }
}

void CellDelegate::erasePicture(uchar* bits, qsizetype bytesPerLine, const QPoint& origin,
                                const QRect& pictured, const Picture& picture) {
    for (int row = 0; row < pictured.height(); ++row) {
        auto* line =
            reinterpret_cast<QRgb*>(bits + qsizetype(pictured.top() + row + origin.y()) * bytesPerLine) +
            origin.x() + pictured.left();
        // From the row's first changed pixel to its last, in one fill: the pixels between the
        // runs are the background's already, and the fill writes the same cache lines.
        const quint32 first = picture.rows[static_cast<std::size_t>(row)].run;
        const quint32 end = picture.rows[static_cast<std::size_t>(row) + 1].run;
        if (first < end) {
            const Picture::Run& last = picture.runs[end - 1];
            fillPixels(line + picture.runs[first].x, last.x + last.length - picture.runs[first].x,
                       picture.background);
        }
    }
}

void CellDelegate::dropPictures() const {
    m_pictures.clear();
    m_palettes.clear();
    m_picturesDrawn = 0;
    m_picturesMissed = 0;
    m_pictureBytes = 0;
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
        // The pictures are known by their texts' kept glyphs.
        dropPictures();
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
    // Where the glyphs' pixels may fall, from where the layout is drawn: the pixels they touch
    // when drawn, found around their outlines' bounds, and a pixel more on every side. (The
    // outlines' bounds are the line's height: a third more than the glyphs' own pixels, which
    // a cell drawn over the cell before fills again.)
    QRectF outlines;
    for (const QGlyphRun& run : std::as_const(kept->runs)) {
        outlines |= run.boundingRect();
    }
    kept->ink = outlines.toAlignedRect().adjusted(-1, -1, 1, 1);
    kept->touched = drawnInk(kept->runs, kept->ink);
    if (!kept->touched.isEmpty()) {
        kept->ink = kept->touched.adjusted(-1, -1, 1, 1);
    }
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
