// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Draws the program's icons and pictures as PNG files into one folder; render.sh turns them
// into the ICO and GIF files the program loads.
#include "icons.h"
#include "splash_pictures.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

#include <functional>

namespace {

bool save(const QImage& image, const QDir& folder, const QString& name) {
    if (image.save(folder.filePath(name), "PNG"))
        return true;
    QTextStream(stderr) << "could not write " << folder.filePath(name) << '\n';
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: draw_artwork OUTPUT-FOLDER FONT.ttf...\n";
        return 2;
    }
    // The text is drawn in fonts given by file, so that the pictures do not depend on which
    // fonts the drawing computer happens to prefer.
    for (int font = 2; font < argc; ++font) {
        if (QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[font])) < 0) {
            QTextStream(stderr) << "could not load the font " << argv[font] << '\n';
            return 1;
        }
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    const QList<std::pair<QString, std::function<QImage(int)>>> iconsByName = {
        {QStringLiteral("Kvalvy"), icons::kvalvy},
        {QStringLiteral("Skarm"), icons::skarm},
        {QStringLiteral("Installningar"), icons::installningar},
        {QStringLiteral("Om"), icons::om},
        {QStringLiteral("KvalvyOm"), icons::kvalvyOm},
    };
    bool written = true;
    for (const auto& [name, draw] : iconsByName) {
        for (const int size : {16, 32, 48})
            written = save(draw(size), folder, QStringLiteral("%1-%2.png").arg(name).arg(size)) && written;
    }
    // The desktop's icon of the program, in every size of the hicolor theme.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        written = save(icons::kvalvy(size), folder, QStringLiteral("desktop-%1.png").arg(size)) && written;
    written = save(splash::logo(), folder, QStringLiteral("Logo.png")) && written;
    written = save(splash::os(), folder, QStringLiteral("OS.png")) && written;
    written = save(splash::projector(), folder, QStringLiteral("Projector.png")) && written;
    return written ? 0 : 1;
}
