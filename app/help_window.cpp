// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/help_window.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString& applicationTitle, QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmHjälp"));
    setWindowTitle(caption(applicationTitle));
    m_browser->setObjectName(QStringLiteral("txtHjälp"));
    m_browser->setOpenExternalLinks(false);
    // Every link comes to follow(), which decides whether it stays inside the help.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(600, 460);
}

QString HelpWindow::caption(const QString& applicationTitle) {
    return applicationTitle + QStringLiteral(" – Hjälp");
}

void HelpWindow::showFile(const QString& path) {
    m_browser->setSource(QUrl::fromLocalFile(path));
    m_browser->verticalScrollBar()->setValue(0);
}

void HelpWindow::follow(const QUrl& link) {
    const QUrl target = m_browser->source().resolved(link);
    if (!target.isLocalFile()) {
        return;
    }
    m_browser->setSource(target);
}
