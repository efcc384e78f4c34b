// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;
class QUrl;

// The program's help: its HTML help file in a browser of its own. Links within the help open
// in the same browser; links that lead out of it (the web, mail) are not followed.
class HelpWindow final : public QDialog {
    Q_OBJECT

public:
    HelpWindow(const QString& applicationTitle, QWidget* parent);

    // Shows the file at path, which exists, at its beginning.
    void showFile(const QString& path);
    [[nodiscard]] QTextBrowser* browser() const { return m_browser; }

    [[nodiscard]] static QString caption(const QString& applicationTitle);

private:
    void follow(const QUrl& link);

    QTextBrowser* m_browser;
};
