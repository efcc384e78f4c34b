// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/big_screen_window.h"

#include "platform/picture_files.h"
#include "settings/qr_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

BigScreenWindow::BigScreenWindow(const HallSettings& hall, QString address, QString caption, QWidget* parent)
    : QDialog(parent)
    , m_address(std::move(address))
    , m_caption(std::move(caption))
    , cboLanesPerPage(named(new QComboBox(this), "cboLanesPerPage"))
    , spnMargin(named(new QSpinBox(this), "spnMargin"))
    , chkQRKod(named(new QCheckBox(QStringLiteral("Visa QR-koden för mobilen på skärmen"), this), "chkQRKod"))
    , cmdSparaQR(named(new QPushButton(QStringLiteral("Spara QR-kod..."), this), "cmdSparaQR"))
    , frmSponsorPictures(named(new QGroupBox(QStringLiteral("Sponsorbilder"), this), "frmSponsorPictures"))
    , txtSponsorFolder(named(new QLineEdit(this), "txtSponsorFolder"))
    , spnSponsorSeconds(named(new QSpinBox(this), "spnSponsorSeconds"))
    , spnSponsorRounds(named(new QSpinBox(this), "spnSponsorRounds")) {
    setObjectName(QStringLiteral("frmStorskärm"));
    setWindowTitle(QStringLiteral("Storskärm"));
    // The frame of Fusion's group box, read by the PNG reader alone (see StylePicture).
    (new StylePicture(StylePicture::FusionGroupBoxFrame, "png", this))->watch(*frmSponsorPictures);

    cboLanesPerPage->addItem(AllThatFit, 0);
    for (int lanes = HallSettings::FewestLanes; lanes <= HallSettings::MostLanes; ++lanes) {
        cboLanesPerPage->addItem(QString::number(lanes), lanes);
    }
    cboLanesPerPage->setCurrentIndex(std::max(0, cboLanesPerPage->findData(hall.lanesPerPage)));
    cboLanesPerPage->setToolTip(QStringLiteral(
        "Färre banor per sida ger större text: välj efter avståndet till de bakersta platserna."));
    spnMargin->setRange(0, HallSettings::MostMarginPercent);
    spnMargin->setSuffix(QStringLiteral(" %"));
    spnMargin->setValue(hall.marginPercent);
    spnMargin->setToolTip(QStringLiteral(
        "I helskärm: så mycket av varje kant lämnas fri, för tv-apparater som skär bort kanterna."));
    chkQRKod->setChecked(hall.phoneCode);
    chkQRKod->setToolTip(
        QStringLiteral("I helskärm med webbvyn på: QR-koden till listan i mobilen i hörnet."));
    cmdSparaQR->setEnabled(!m_address.isEmpty());
    cmdSparaQR->setToolTip(m_address.isEmpty()
                               ? QStringLiteral("Slå på Webbvy först.")
                               : QStringLiteral("Spara QR-koden som PDF att skriva ut (A4)."));
    connect(cmdSparaQR, &QPushButton::clicked, this, &BigScreenWindow::saveCodeAsked);

    frmSponsorPictures->setCheckable(true);
    frmSponsorPictures->setChecked(hall.slides);
    frmSponsorPictures->setToolTip(
        QStringLiteral("I helskärm: bilderna i mappen visas en i taget mellan sidorna."));
    txtSponsorFolder->setText(hall.slidesFolder);
    auto* browse = named(new QPushButton(QStringLiteral("Bläddra..."), frmSponsorPictures), "cmdBladdra");
    connect(browse, &QPushButton::clicked, this, &BigScreenWindow::chooseFolder);
    spnSponsorSeconds->setRange(1, HallSettings::MostSlideSeconds);
    spnSponsorSeconds->setSuffix(QStringLiteral(" s"));
    spnSponsorSeconds->setValue(hall.slideSeconds);
    spnSponsorRounds->setRange(1, HallSettings::MostSlideRounds);
    spnSponsorRounds->setValue(hall.slideRounds);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtSponsorFolder);
    folderRow->addWidget(browse);
    auto* slides = new QFormLayout(frmSponsorPictures);
    slides->addRow(QStringLiteral("Mapp (PNG, JPEG, SVG):"), folderRow);
    slides->addRow(QStringLiteral("Varje bild visas:"), spnSponsorSeconds);
    slides->addRow(QStringLiteral("Varv genom sidorna före varje bild:"), spnSponsorRounds);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Banor per sida:"), cboLanesPerPage);
    form->addRow(QStringLiteral("Marginal:"), spnMargin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkQRKod);
    layout->addWidget(cmdSparaQR, 0, Qt::AlignLeft);
    layout->addWidget(frmSponsorPictures);
    layout->addWidget(buttons);
}

HallSettings BigScreenWindow::hall() const {
    HallSettings hall;
    hall.lanesPerPage = cboLanesPerPage->currentData().toInt();
    hall.marginPercent = spnMargin->value();
    hall.phoneCode = chkQRKod->isChecked();
    hall.slides = frmSponsorPictures->isChecked();
    hall.slidesFolder = txtSponsorFolder->text();
    hall.slideSeconds = spnSponsorSeconds->value();
    hall.slideRounds = spnSponsorRounds->value();
    return hall;
}

bool BigScreenWindow::saveCode(const QString& path) {
    return !m_address.isEmpty() && saveQrSheet(path, m_address, m_caption);
}

void BigScreenWindow::chooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Sponsorbilder"), txtSponsorFolder->text());
    if (!folder.isEmpty()) {
        txtSponsorFolder->setText(QDir::toNativeSeparators(folder));
    }
}

void BigScreenWindow::saveCodeAsked() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Spara QR-kod"), QDir::home().filePath(QStringLiteral("Kvalvy QR-kod.pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    if (!saveCode(path)) {
        QMessageBox::warning(
            this, QStringLiteral("Spara QR-kod"),
            QStringLiteral("Det gick inte att spara filen %1.").arg(QDir::toNativeSeparators(path)));
    }
}
