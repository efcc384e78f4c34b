// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class QStyle;

// Draws the grid's cells as the style draws any table's, for less: a number is laid out without
// text shaping (digits and separators have nothing to shape), and a short text, the numbers and
// the classes the list repeats in every row and at every paint, is laid out once per text, font,
// alignment and width, and its glyphs and their positions are kept. The style lays a cell's
// text out three times at each paint (for the cell's rectangles, to see whether it must end in
// an ellipsis, and to draw it); the kept glyphs are the layout's own, drawn where the layout
// would draw them, so the pixels are the same. Longer texts (names, clubs), texts that must end
// in an ellipsis, and cells with anything else to draw are drawn by the style itself. The model
// keeps every text as it is; nothing here changes what a cell says.
class CellDelegate final : public QStyledItemDelegate {
public:
    // Texts up to this long are kept; longer ones seldom repeat in a list.
    static constexpr int LongestKeptText = 16;
    // More texts than this are not a list's: start again rather than grow.
    static constexpr qsizetype MostKept = 2048;

    explicit CellDelegate(QObject* parent = nullptr);
    ~CellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Off, every cell is drawn by the style itself (to set the two side by side).
    void setKeepingLayouts(bool on) { m_keeping = on; }
    // The texts whose glyphs are kept now.
    [[nodiscard]] qsizetype keptLayouts() const { return m_layouts.size(); }

    struct Kept;
    // What a cell of a short text, or of no text, draws, as read from the model: its backdrop
    // (the model's brush, none or solid), the kept glyphs (none without text) in their colour,
    // where they are drawn, whether they are clipped to the cell, and the pixels of the cell
    // they may touch (in the painter's coordinates; empty without text).
    struct Look {
        QBrush backdrop;
        std::shared_ptr<const Kept> glyphs;
        QColor colour;
        QPoint at;
        bool clip = false;
        QRect ink;
    };
    // The look of the cell as this delegate draws it, for a painter in the state it will draw in;
    // false where the cell is the style's to draw.
    bool lookOf(const QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                Look* look) const;
    // Draws a look: the backdrop over the part of the cell given (the rest of the cell shows it
    // already), then the glyphs.
    static void drawLook(QPainter* painter, const QStyleOptionViewItem& option, const Look& look,
                         const QRect& backdropPart);

    struct Picture;
    // A look's glyphs as the raster engine blends them on the cell's background (the viewport's
    // colour, then the look's backdrop over it), for an image of the given pixel format: the
    // pixel the background leaves where no glyph falls, and, row by row, the runs of pixels the
    // glyphs change and their colours, pixel for pixel as filling the background and drawing the
    // glyphs leaves them. A colour is kept as its number in a palette of the text colour,
    // background and backdrop (a pixel's colour is the blend of one glyph coverage: at most 256).
    // Kept per text, colour, backdrop and format while they fit in the bytes given (all dropped
    // when they no longer do); null for a look without glyphs or clipped to its cell, or of
    // another pixel format.
    [[nodiscard]] std::shared_ptr<const Picture> pictureOf(const Look& look, const QBrush& background,
                                                           QImage::Format format, qsizetype mostBytes) const;
    // The pixels of the cell a look's picture changes, in the painter's coordinates (empty where
    // the glyphs touch none).
    [[nodiscard]] static QRect pictureRect(const Look& look, const Picture& picture);
    // Writes a look's glyphs from their picture, placed at `pictured` (in the painter's
    // coordinates), straight into the pixels of the image the picture is for, after filling a
    // part of the cell (maybe none) with the background's pixel. `origin` is where the painter's
    // (0, 0) is in the image.
    void writePicture(uchar* bits, qsizetype bytesPerLine, const QPoint& origin, const QRect& fill,
                      const QRect& pictured, const Picture& picture) const;
    // Writes the background's pixel where a picture, placed at `pictured`, changes the pixels:
    // the cell as it would be without its glyphs.
    static void erasePicture(uchar* bits, qsizetype bytesPerLine, const QPoint& origin, const QRect& pictured,
                             const Picture& picture);
    // The bytes the kept pictures take.
    [[nodiscard]] qsizetype pictureBytes() const { return m_pictureBytes; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        int font;
        int alignment;
        int width;
        bool operator==(const Key& other) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.font, key.alignment, key.width);
        }
    };

    // A font as the model gives it, the view's font and the font they make for the cell.
    struct ModelFont {
        QFont model;
        QFont view;
        QFont shown;
        bool hasModelFont;
        bool isNumber;
        int fontNo;
    };
    static constexpr std::size_t MostModelFonts = 32;

    // A cell of a short text drawn from its kept glyphs, or a cell without text, its look read
    // from the model; false where it is not such a cell and nothing was drawn.
    bool paintKept(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    [[nodiscard]] ModelFont shownFont(const QVariant& modelFont, const QFont& viewFont, bool number) const;
    // The cell's kept glyphs, laid out now where there are none; null where the style draws the cell.
    [[nodiscard]] const Kept* keptFor(const QStyleOptionViewItem& option, int width) const;
    // The same, of a text in a font (its number among the kept fonts, -1 if not known).
    [[nodiscard]] std::shared_ptr<const Kept> keptFor(const QString& text, const QFont& font, int fontNo,
                                                      Qt::Alignment alignment, Qt::LayoutDirection direction,
                                                      int width) const;
    [[nodiscard]] int fontNumber(const QFont& font) const;
    [[nodiscard]] bool commonCells(const QStyle& style) const;
    // The kept text in the cell's text room, in the cell's text colour; nothing without one.
    static void drawKept(QPainter* painter, const QStyleOptionViewItem& cell, const QRect& textRect,
                         const Kept* kept);

    // The fonts of the kept texts, found by comparison (a list has a few, copies of each other).
    mutable std::vector<QFont> m_fonts;
    mutable QHash<Key, std::shared_ptr<const Kept>> m_layouts;
    mutable std::vector<ModelFont> m_modelFonts;
    // The colours of a text colour blended on a background and backdrop, in a pixel format,
    // as the pictures number them.
    struct Palette {
        QRgb colour;
        QRgb background;
        QRgb backdrop;
        bool hasBackdrop;
        QImage::Format format;
        std::vector<QRgb> colours;
        QHash<QRgb, uchar> numbers;
    };
    struct PictureKey {
        const Kept* glyphs;
        int palette;
        bool operator==(const PictureKey& other) const = default;
        friend size_t qHash(const PictureKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.glyphs, key.palette);
        }
    };
    mutable std::vector<Palette> m_palettes;
    void dropPictures() const;
    mutable QHash<PictureKey, std::shared_ptr<const Picture>> m_pictures;
    mutable qsizetype m_pictureBytes = 0;
    // Since they were last started again: the pictures drawn from those kept, and those not
    // made as they did not fit.
    mutable qint64 m_picturesDrawn = 0;
    mutable qint64 m_picturesMissed = 0;
    // The last style found to draw cells as the common style does.
    mutable QPointer<const QStyle> m_commonStyle;
    bool m_keeping = true;
};
