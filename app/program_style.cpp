// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/program_style.h"

#include "platform/picture_files.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

const QString Images = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
const QString MessageBoxImages = QStringLiteral(":/qt-project.org/qmessagebox/images/");

} // namespace

const std::initializer_list<ProgramStyle::FileIcon> ProgramStyle::FileIcons = {
    {SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h-", "toolbar-ext-h-rtl-", {8, 16, 32}},
    {SP_ToolBarVerticalExtensionButton, "toolbar-ext-v-", nullptr, {5, 10, 20}},
    // The child windows' system menu: Qt's logo beside the small picture.
    {SP_TitleBarMenuButton, "qtlogo-", nullptr, {64}, true},
    {SP_TitleBarMaxButton, "titlebar-max-", nullptr, {16, 32, 48}},
    {SP_TitleBarShadeButton, "titlebar-shade-", nullptr, {16, 32, 48}},
    {SP_TitleBarUnshadeButton, "titlebar-unshade-", nullptr, {16, 32, 48}},
    {SP_TitleBarContextHelpButton, "titlebar-contexthelp-", nullptr, {16, 32, 48}},
};

ProgramStyle::ProgramStyle(const QString& baseName)
    : QProxyStyle(QStyleFactory::create(baseName))
    , m_fusion(baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0) {}

ProgramStyle* ProgramStyle::overApplicationStyle() {
    const QString name = QApplication::style()->name();
    if (name.isEmpty() || !QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) {
        return nullptr;
    }
    return new ProgramStyle(name);
}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (m_fusion) {
        for (const FileIcon& icon : FileIcons) {
            if (icon.which != which) {
                continue;
            }
            // The direction as Fusion takes it.
            const bool rightToLeft =
                option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
            const QIcon made = fileIcon(icon, rightToLeft && icon.rightToLeftStem != nullptr);
            if (!made.isNull()) {
                return made;
            }
        }
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

QIcon ProgramStyle::fileIcon(const FileIcon& icon, bool rightToLeft) const {
    const QString stem = (icon.which == SP_TitleBarMenuButton ? MessageBoxImages : Images) +
                         QLatin1String(rightToLeft ? icon.rightToLeftStem : icon.stem);
    QIcon made;
    if (icon.withStandardPixmap) {
        made.addPixmap(baseStyle()->standardPixmap(icon.which, nullptr, nullptr));
    }
    for (const int size : icon.sizes) {
        const QImage image = readImageAs(stem + QString::number(size) + QStringLiteral(".png"), "png");
        // Not the files this style was built with: Fusion makes its own.
        if (image.isNull()) {
            return {};
        }
        made.addPixmap(QPixmap::fromImage(image));
    }
    return made;
}
