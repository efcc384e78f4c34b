// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <initializer_list>

// The toolkit's own style (Fusion where no desktop asks for another), drawing as it does. Only
// the icons that Fusion makes from PNG files of its resources for every menu bar (its extension
// arrow) and every child window (its title bar's buttons) are read here by the PNG reader alone:
// Fusion reads those files by a reader told no format, which asks every image format plugin first
// and so loads each one and the libraries behind them (SVG, JPEG), though the program shows no
// such picture.
class ProgramStyle final : public QProxyStyle {
public:
    // Over a new instance of the style named (QApplication::style()->name()).
    explicit ProgramStyle(const QString& baseName);

    // The style to give the application: over the one it has, or none where that one cannot be
    // made again by its name.
    [[nodiscard]] static ProgramStyle* overApplicationStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The icons read here, each as the files that Fusion makes it of.
    struct FileIcon {
        StandardPixmap which;
        const char* stem;
        // Where the icon has files of its own for a right-to-left screen.
        const char* rightToLeftStem;
        std::initializer_list<int> sizes;
        // Where Fusion's icon holds the style's own small picture (standardPixmap) besides.
        bool withStandardPixmap = false;
    };
    static const std::initializer_list<FileIcon> FileIcons;

private:
    // Made anew at each call, as Fusion does: an icon goes with the windows that hold it.
    [[nodiscard]] QIcon fileIcon(const FileIcon& icon, bool rightToLeft) const;

    bool m_fusion = false;
};
