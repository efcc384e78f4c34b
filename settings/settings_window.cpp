// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/settings_window.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/picture_files.h"
#include "platform/program_end.h"
#include "platform/qr_code.h"
#include "platform/run_time_error.h"
#include "platform/twips_rect.h"
#include "settings/big_screen_window.h"
#include "settings/settings.h"
#include "settings/settings_logic.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QValidator>

#include <algorithm>
#include <array>

namespace {

// The design's font is MS Sans Serif 8, and 9.75 for the status line. That face is not found
// everywhere; the application's font stands in for it, a little smaller where its letters are
// wider, so that every text fits the place the design gives it.
constexpr double DesignPoints = 8.0;
constexpr double StatusDesignPoints = 9.75;
constexpr double SmallestPoints = 6.0;
constexpr double PointStep = 0.25;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// Every character of after that is not a digit stood in before as well.
bool addsOnlyDigits(const QString& before, const QString& after) {
    QHash<QChar, int> available;
    for (const QChar c : before) {
        if (!isAsciiDigit(c)) {
            ++available[c];
        }
    }
    for (const QChar c : after) {
        if (!isAsciiDigit(c) && --available[c] < 0) {
            return false;
        }
    }
    return true;
}

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// A key that types a character into the box, as opposed to one that moves, deletes or is a
// shortcut.
bool typesCharacter(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !key.text().isEmpty() && (key.modifiers() & shortcut) == 0;
}

QFont applicationFont(double points) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    return font;
}

QString withoutAccessMarks(QString text) {
    return text.remove(u'&');
}

// The text, drawn in the widget's font, needs no more room than the widget has beside extraWidth.
bool textFits(const QWidget& widget, const QString& text, int flags, int extraWidth) {
    const QFontMetrics metrics(widget.font());
    const QRect room(0, 0, widget.width() - extraWidth, QWIDGETSIZE_MAX);
    const QRect needed = metrics.boundingRect(room, flags, text);
    return needed.width() <= room.width() && needed.height() <= widget.height();
}

template <typename Widget> Widget* makeControl(QWidget* parent, const char* name, QRect place) {
    auto* control = new Widget(parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(place);
    return control;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = makeControl<QLabel>(parent, name, place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(text);
    return label;
}

QFrame* makeLine(QWidget* parent, const char* name, int left, int top, int right) {
    auto* line = makeControl<QFrame>(parent, name, twipsRect(left, top, right - left, 2 * twips::PerPixel));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& toolTip, QRect place) {
    auto* button = makeControl<QPushButton>(parent, name, place);
    button->setToolTip(toolTip);
    // No button is the window's default button: the two boxes handle Enter themselves. A button
    // that has the focus is pressed by Enter, as by Space.
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

} // namespace

// Keeps what a paste or a drop brings into the interval box to digits, as the keys are. What
// stood in the box before may still be edited away, for a hand-edited INI file may put anything
// there.
class frmInställningar::DigitInput final : public QValidator {
public:
    using QValidator::QValidator;
    void setAccepted(const QString& text) { m_accepted = text; }
    State validate(QString& input, int& /*pos*/) const override {
        return addsOnlyDigits(m_accepted, input) ? Acceptable : Invalid;
    }

private:
    QString m_accepted;
};

frmInställningar::frmInställningar(Settings& settings, QWidget* parent)
    : SettingsWindowSignals(parent)
    , m_settings(settings)
    , tmrTimeoutTCP(settings.platform().clock, ConnectTimeoutMs) {
    tmrTimeoutTCP.onTick = [this] {
        m_settings.host().connectTimedOut();
    };
    createControls();
    Form_Load();
    fitFonts();
    placeFirstFocus();
}

frmInställningar::~frmInställningar() {
    // The boxes are destroyed after this part of the window: none of their events may reach it then.
    txtSkjutlagSekunder->removeEventFilter(this);
    txtRemoteDatornamn->removeEventFilter(this);
}

void frmInställningar::createControls() {
    setObjectName(QStringLiteral("frmInställningar"));
    setWindowTitle(QStringLiteral("Inställningar"));
    setMinimumSize(twips::toPixels(3750), twips::toPixels(5190));
    resize(minimumSize());
    // In the order of the design, which is also the order that Tab goes.
    createFontSizeControls();
    // Fusion draws the group box's frame from a picture of its resources: read here, before the
    // first paint, by the PNG reader alone.
    (new StylePicture(StylePicture::FusionGroupBoxFrame, "png", this))->watch(*frmFontSize);
    createIntervalControls();
    createServerControls();
}

void frmInställningar::createFontSizeControls() {
    frmFontSize = makeControl<QGroupBox>(this, "frmFontSize", twipsRect(180, 300, 3375, 1215));
    frmFontSize->setTitle(QStringLiteral("Teckenstorlek"));
    optSize10 = makeControl<QRadioButton>(frmFontSize, "optSize10", twipsRect(240, 360, 2595, 255));
    optSize10->setText(QStringLiteral("10 (Då får det plats 25 banor.)"));
    optSize10->setToolTip(QStringLiteral("Teckenstorlek 10 på listan som visas."));
    optSize12 = makeControl<QRadioButton>(frmFontSize, "optSize12", twipsRect(240, 780, 2835, 255));
    optSize12->setText(QStringLiteral("12 (Då får det plats 21 banor.)"));
    optSize12->setToolTip(QStringLiteral("Teckenstorlek 12 på listan som visas."));
    optSize12->setChecked(true);
}

void frmInställningar::createIntervalControls() {
    Line1 = makeLine(this, "Line1", 120, 1800, 3600);
    lblTidsintervall = makeLabel(
        this, "lblTidsintervall",
        QStringLiteral(
            "Med vilket intervall ska skjutlagslistan flytta sig om banorna inte får plats på en sida?"),
        twipsRect(240, 2040, 3195, 435));
    lblTidsintervall->setWordWrap(true);
    txtSkjutlagSekunder = makeControl<QLineEdit>(this, "txtSkjutlagSekunder", twipsRect(240, 2520, 495, 315));
    txtSkjutlagSekunder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSkjutlagSekunder->setToolTip(
        QStringLiteral("Ange hur många sekunder bilden ska visas om den inte får plats på skärmen."));
    m_digitInput = new DigitInput(txtSkjutlagSekunder);
    txtSkjutlagSekunder->setValidator(m_digitInput);
    connect(txtSkjutlagSekunder, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_digitInput->setAccepted(text); });
    txtSkjutlagSekunder->installEventFilter(this);
    // A screen reader names the boxes by their labels.
    txtSkjutlagSekunder->setAccessibleName(lblTidsintervall->text());
    lblSekunder = makeLabel(this, "lblSekunder", QStringLiteral("sekunder"), twipsRect(780, 2580, 675, 255));
}

void frmInställningar::createServerControls() {
    Line2 = makeLine(this, "Line2", 120, 3000, 3600);
    lblRemoteDatornamn =
        makeLabel(this, "lblRemoteDatornamn", QStringLiteral("Serverns datornamn eller IP adress."),
                  twipsRect(240, 3180, 3255, 195));
    txtRemoteDatornamn = makeControl<QLineEdit>(this, "txtRemoteDatornamn", twipsRect(240, 3420, 3195, 315));
    txtRemoteDatornamn->setToolTip(QStringLiteral(
        "Här ska du skriva in namnet eller IP nummret på datorn i nätverket som Kvalnet körs på."));
    txtRemoteDatornamn->installEventFilter(this);
    txtRemoteDatornamn->setAccessibleName(lblRemoteDatornamn->text());
    lblStatusTCP = makeLabel(this, "lblStatusTCP", QString(), twipsRect(240, 3960, 3015, 375));
    createSwitches();

    cmdAnslut =
        makeButton(this, "cmdAnslut", QStringLiteral("Anslut mot Kvalnet."), twipsRect(960, 4680, 1140, 350));
    cmdAnslut->setText(QStringLiteral("&Anslut"));
    connect(cmdAnslut, &QPushButton::clicked, this, [this] { cmdAnslut_Click(); });
    cmdAvsluta =
        makeButton(this, "cmdAvsluta", QStringLiteral("Avsluta Kvalvy."), twipsRect(2280, 4680, 1140, 350));
    cmdAvsluta->setText(QStringLiteral("A&vsluta"));
    connect(cmdAvsluta, &QPushButton::clicked, this, [this] { cmdAvsluta_Click(); });
    // Beside the interval, in the room its row leaves, and last in the tab order, after the
    // design's controls: the big screen's options.
    cmdStorskarm =
        makeButton(this, "cmdStorskarm",
                   QStringLiteral("Banor per sida, marginal, QR-kod och sponsorbilder för storskärmen."),
                   twipsRect(1860, 2505, 1575, 345));
    cmdStorskarm->setText(QStringLiteral("Storskärm..."));
    connect(cmdStorskarm, &QPushButton::clicked, this, [this] { cmdStorskarm_Click(); });
}

void frmInställningar::cmdStorskarm_Click() {
    BigScreenWindow window(m_hall, m_settings.host().webAddress(), m_settings.host().listCaption(), this);
    if (window.exec() == QDialog::Accepted) {
        m_hall = window.hall();
    }
}

// Between the status line and the buttons, where the window has one row to spare.
void frmInställningar::createSwitches() {
    chkAutoConnect = makeControl<QCheckBox>(this, "chkAutoConnect", twipsRect(240, 4335, 1860, 255));
    chkAutoConnect->setText(QStringLiteral("Anslut vid start"));
    chkAutoConnect->setToolTip(
        QStringLiteral("Anslut till servern av sig själv när Kvalvy startar, utan att någon klickar."));
    chkWebView = makeControl<QCheckBox>(this, "chkWebView", twipsRect(2280, 4335, 1140, 255));
    chkWebView->setText(QStringLiteral("Webbvy"));
    chkWebView->setToolTip(QStringLiteral("Visa listan även för webbläsare i nätverket."));
}

void frmInställningar::fitFonts() {
    const int buttonPadding = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                   style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int optionIndicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    const auto allFit = [&] {
        const std::array<bool, 10> fits{
            textFits(*frmFontSize, frmFontSize->title(), 0, 2 * optionIndicator),
            textFits(*optSize10, optSize10->text(), 0, optionIndicator),
            textFits(*optSize12, optSize12->text(), 0, optionIndicator),
            textFits(*lblTidsintervall, lblTidsintervall->text(), Qt::TextWordWrap, 0),
            textFits(*lblSekunder, lblSekunder->text(), 0, 0),
            textFits(*lblRemoteDatornamn, lblRemoteDatornamn->text(), 0, 0),
            txtSkjutlagSekunder->minimumSizeHint().height() <= txtSkjutlagSekunder->height(),
            txtRemoteDatornamn->minimumSizeHint().height() <= txtRemoteDatornamn->height(),
            textFits(*cmdAnslut, withoutAccessMarks(cmdAnslut->text()), 0, buttonPadding),
            textFits(*cmdAvsluta, withoutAccessMarks(cmdAvsluta->text()), 0, buttonPadding),
        };
        return std::all_of(fits.begin(), fits.end(), [](bool fit) { return fit; });
    };
    for (double points = DesignPoints; points >= SmallestPoints; points -= PointStep) {
        setFont(applicationFont(points));
        if (allFit()) {
            break;
        }
    }
    const int checkIndicator = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                               style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    for (QCheckBox* box : {chkAutoConnect, chkWebView}) {
        for (double points = font().pointSizeF(); points >= SmallestPoints; points -= PointStep) {
            box->setFont(applicationFont(points));
            if (textFits(*box, box->text(), 0, checkIndicator)) {
                break;
            }
        }
    }
    for (double points = StatusDesignPoints; points >= SmallestPoints; points -= PointStep) {
        lblStatusTCP->setFont(applicationFont(points));
        if (textFits(*lblStatusTCP, settingsLogic::WaitingText, 0, 0)) {
            break;
        }
    }
}

void frmInställningar::Form_Load() {
    // A missing or unreadable icon file leaves the window without an icon of its own.
    const QIcon icon = loadIcon(m_settings.host().strIkonMapp() + QStringLiteral("/Inställningar.ico"));
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
    const SettingsValues stored = settingsLogic::read(m_settings);
    setIntervalText(stored.pageSeconds);
    txtRemoteDatornamn->setText(stored.serverName);
    if (m_settings.host().connected()) {
        txtRemoteDatornamn->setEnabled(false);
        cmdAnslut->setText(QStringLiteral("&OK"));
        cmdAvsluta->setText(QStringLiteral("&Avbryt"));
    }
    (stored.fontSize12 ? optSize12 : optSize10)->setChecked(true);
    chkAutoConnect->setChecked(stored.autoConnect);
    // The box shows whether the view runs, also when the command line turned it on.
    chkWebView->setChecked(stored.webView || !m_settings.host().webAddress().isEmpty());
    m_hall = stored;
    showWebAddress(m_settings.host().webAddress(), m_settings.host().webFailure());
}

// With no server stored, the server's name is the one thing the operator must type: it goes where
// the focus already is, not into the first option button.
void frmInställningar::placeFirstFocus() {
    if (txtRemoteDatornamn->isEnabled() && txtRemoteDatornamn->text().trimmed().isEmpty()) {
        txtRemoteDatornamn->setFocus(Qt::OtherFocusReason);
    }
}

void frmInställningar::showEvent(QShowEvent* event) {
    // The focused control shows its focus from the first moment, not only after the first Tab.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    SettingsWindowSignals::showEvent(event);
}

// The window grows by this part only while the web view is on, or failed to start; otherwise
// it is as designed.
void frmInställningar::showWebAddress(const QString& address, const QString& failure) {
    if (address.isEmpty() && failure.isEmpty()) {
        return;
    }
    const int designed = height();
    Line3 = makeLine(this, "Line3", 120, 5130, 3600);
    const QWidget* lowest = address.isEmpty() ? showWebFailure(failure) : showWebCode(address);
    setMinimumSize(width(), lowest->geometry().bottom() + twips::toPixels(240));
    resize(minimumSize());
    m_grownBy = height() - designed;
}

QWidget* frmInställningar::showWebFailure(const QString& failure) {
    lblWebView = makeLabel(this, "lblWebView", failure, twipsRect(240, 5250, 3255, 510));
    lblWebView->setWordWrap(true);
    return lblWebView;
}

QWidget* frmInställningar::showWebCode(const QString& address) {
    // Three pixels a module: about 100 pixels square, read by a phone from an arm's length.
    constexpr int QrModulePixels = 3;
    const QImage code = qrCodeImage(QString::fromLatin1(QUrl(address).toEncoded()), QrModulePixels);
    lblWebView = makeLabel(this, "lblWebView", QStringLiteral("Listan i mobilen, för publiken:"),
                           twipsRect(240, 5250, 3255, 255));
    lblWebAddress = makeLabel(this, "lblWebAddress", address, twipsRect(240, 5505, 3255, 255));
    lblWebAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QPoint below((width() - code.width()) / 2, twipsRect(240, 5820, 0, 0).top());
    picWebQrCode = makeControl<QLabel>(this, "picWebQrCode", QRect(below, code.size()));
    picWebQrCode->setPixmap(QPixmap::fromImage(code));
    picWebQrCode->setAccessibleName(QStringLiteral("QR-kod för ") + address);
    return picWebQrCode;
}

void frmInställningar::typeServerName(const QString& name) {
    if (txtRemoteDatornamn->isEnabled()) {
        txtRemoteDatornamn->setText(name);
    }
}

void frmInställningar::pressConnect() {
    if (cmdAnslut->isEnabled() && cmdAnslut->isVisible()) {
        cmdAnslut->click();
    }
}

QPushButton* frmInställningar::buttonForAccessKey(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier || key.key() < Qt::Key_A || key.key() > Qt::Key_Z) {
        return nullptr;
    }
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(key.key())));
    for (QPushButton* button : {cmdAnslut, cmdAvsluta}) {
        if (button->isEnabled() && button->isVisible() && QKeySequence::mnemonic(button->text()) == pressed) {
            return button;
        }
    }
    return nullptr;
}

bool frmInställningar::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (QPushButton* button = buttonForAccessKey(key)) {
            // Taken here, the key is no shortcut of the frame. The button takes the focus before
            // it is pressed, as under the mouse, so that the box being left has its say first.
            key.accept();
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
    }
    return SettingsWindowSignals::event(event);
}

bool frmInställningar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // An access key the window took as it came: nothing more to type.
        if (buttonForAccessKey(key) != nullptr) {
            return true;
        }
        if (watched == txtSkjutlagSekunder) {
            return txtSkjutlagSekunder_KeyPress(key);
        }
        if (watched == txtRemoteDatornamn) {
            return txtRemoteDatornamn_KeyPress(key);
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtSkjutlagSekunder) {
        // A context menu opening or another program taking the focus is no leaving of the box.
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            txtSkjutlagSekunder_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmInställningar::closeEvent(QCloseEvent* event) {
    if (m_clickRunning) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool frmInställningar::txtRemoteDatornamn_KeyPress(const QKeyEvent& key) {
    if (isEnter(key)) {
        focusAlongEnterChain(cmdAnslut);
        return true;
    }
    return false;
}

bool frmInställningar::txtSkjutlagSekunder_KeyPress(const QKeyEvent& key) {
    if (isEnter(key)) {
        focusAlongEnterChain(txtRemoteDatornamn);
        return true;
    }
    if (!typesCharacter(key) || isDigits(key.text())) {
        return false;
    }
    m_settings.platform().dialogs.beep();
    return true;
}

void frmInställningar::txtSkjutlagSekunder_LostFocus() {
    const QString text = settingsLogic::intervalAfterLeavingBox(txtSkjutlagSekunder->text());
    if (text != txtSkjutlagSekunder->text()) {
        setIntervalText(text);
    }
}

void frmInställningar::cmdAnslut_Click() {
    SettingsHost& host = m_settings.host();
    m_clickRunning = true;
    try {
        if (!host.connected()) {
            const SettingsHost::ConnectOutcome outcome =
                host.connect(txtRemoteDatornamn->text(), tmrTimeoutTCP, [this] { showWaiting(); });
            if (outcome == SettingsHost::ConnectOutcome::NameMissing) {
                m_clickRunning = false;
                return;
            }
            // The operator ended the program during the wait.
            if (m_settings.platform().end.hasEnded()) {
                return;
            }
        }
        // What the operator changed during the wait is what is stored.
        settingsLogic::store(m_settings, values());
    } catch (const RunTimeError& error) {
        m_settings.platform().dialogs.messageBox(error.descriptionAndNumber(), host.strAppTitel(),
                                                 MsgIcon::None);
        m_settings.platform().end.endAfterFailure();
        return;
    }
    m_clickRunning = false;
    Unload();
}

void frmInställningar::cmdAvsluta_Click() {
    if (m_settings.host().connected()) {
        // The audience gets back the list that the settings hid, as it was.
        m_settings.host().showDisplayAgain();
        Unload();
        return;
    }
    m_settings.platform().end.endNow();
}

void frmInställningar::setIntervalText(const QString& text) {
    // The box's own text is never held against it, whatever the INI file put there.
    m_digitInput->setAccepted(text);
    txtSkjutlagSekunder->setText(text);
}

// Enter goes on from the interval box to the server box and from there to cmdAnslut; a control
// that is disabled (the server box when connected, cmdAnslut during a connect) is passed over,
// and where none is left the focus stays.
void frmInställningar::focusAlongEnterChain(QWidget* target) {
    const std::array<QWidget*, 2> chain{txtRemoteDatornamn, cmdAnslut};
    auto next = std::find(chain.begin(), chain.end(), target);
    for (; next != chain.end(); ++next) {
        if ((*next)->isEnabled()) {
            (*next)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void frmInställningar::showWaiting() {
    lblStatusTCP->setText(settingsLogic::WaitingText);
    cmdAnslut->setEnabled(false);
}

SettingsValues frmInställningar::values() const {
    SettingsValues values = m_settings.stored();
    values.pageSeconds = txtSkjutlagSekunder->text();
    values.serverName = txtRemoteDatornamn->text();
    values.fontSize12 = optSize12->isChecked();
    values.autoConnect = chkAutoConnect->isChecked();
    values.webView = chkWebView->isChecked();
    static_cast<HallSettings&>(values) = m_hall;
    return values;
}

void frmInställningar::Unload() {
    emit unloaded();
}
