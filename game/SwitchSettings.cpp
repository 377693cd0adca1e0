/*
 * Keeps the player's switch-access choice in the preferences and lets them edit it in a dialog.
 * switchChoicePreference reads each setting from one preference group, with a fallback for each,
 * and rememberSwitchChoice writes the same keys back. frmContacteur shows a choice through
 * setChoice and hands back the edited one through choice(). Both the reading path and the dialog
 * path end with bounded(). KeyCatcher is the dialog's key field: a click arms it, the next real
 * key pressed becomes its key, and switchKeyName gives the name it shows.
 */
#include "game/SwitchSettings.h"

#include "platform/Preferences.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace game {

namespace {

// Prefix of every key, so all the settings sit together under one group; the reader and the writer
// must use the same names after it.
const QString kGroup = QStringLiteral("Contacteur/");

} // namespace

SwitchChoice switchChoicePreference() {
    SwitchChoice choice;
    ScanSettings& s = choice.settings;
    // A value that does not convert to an int gives the field's default, as a missing one does: a
    // stored "abc" under PasMs leaves stepMs at its default of 1000.
    const auto read = [](const char* key, int fallback) {
        bool ok = false;
        const int value = platform::preference(kGroup + QLatin1String(key), fallback).toInt(&ok);
        return ok ? value : fallback;
    };
    choice.on = platform::preference(kGroup + QStringLiteral("Actif"), false).toBool();
    // Only a stored 2 turns on two switches; a 1, a missing key or any other number leaves one
    // switch.
    s.twoSwitches = read("Contacteurs", 1) == 2;
    s.firstKey = read("Touche1", s.firstKey);
    s.secondKey = read("Touche2", s.secondKey);
    s.stepMs = read("PasMs", s.stepMs);
    s.passes = read("Passages", s.passes);
    s.releaseMs = read("RelacheMs", s.releaseMs);
    s.firstPauseMs = read("PremierMs", s.firstPauseMs);
    // Whatever was read passes through bounded() before it reaches the scan, so a value edited by
    // hand is kept within the ScanSettings limits.
    s = s.bounded();
    return choice;
}

bool rememberSwitchChoice(const SwitchChoice& choice) {
    const ScanSettings& s = choice.settings;
    bool ok = true;
    // The write comes before && ok, so every key is still written after one write fails, and ok
    // stays false once any write has failed.
    const auto write = [&ok](const char* key, const QVariant& value) {
        ok = platform::rememberPreference(kGroup + QLatin1String(key), value) && ok;
    };
    write("Actif", choice.on);
    // Stored as a count, 1 or 2, which is the form switchChoicePreference reads back.
    write("Contacteurs", s.twoSwitches ? 2 : 1);
    write("Touche1", s.firstKey);
    write("Touche2", s.secondKey);
    write("PasMs", s.stepMs);
    write("Passages", s.passes);
    write("RelacheMs", s.releaseMs);
    write("PremierMs", s.firstPauseMs);
    return ok;
}

// Return and Enter share one name, since the main Enter and the keypad's count as one key; any key
// not listed gets Qt's native name for it.
QString switchKeyName(int key) {
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral("Espace");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Entrée");
    case Qt::Key_Tab:
        return QStringLiteral("Tabulation");
    case Qt::Key_Backspace:
        return QStringLiteral("Retour arrière");
    case Qt::Key_Up:
        return QStringLiteral("Flèche haut");
    case Qt::Key_Down:
        return QStringLiteral("Flèche bas");
    case Qt::Key_Left:
        return QStringLiteral("Flèche gauche");
    case Qt::Key_Right:
        return QStringLiteral("Flèche droite");
    default:
        return QKeySequence(key).toString(QKeySequence::NativeText);
    }
}

// A click, by mouse or by Space on the focused button, arms the catch; the text asks for a key
// until one is taken or focus leaves.
KeyCatcher::KeyCatcher(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        m_catching = true;
        setText(QStringLiteral("Appuyez sur la touche…"));
    });
}

// Setting a key also ends any catch in progress, so a setChoice made during a catch shows the new
// key.
void KeyCatcher::setKey(int key) {
    m_key = key;
    m_catching = false;
    showKey();
}

void KeyCatcher::showKey() {
    setText(switchKeyName(m_key));
    // The key's name also becomes the accessible description, so a screen reader tells which key
    // is set.
    setAccessibleDescription(text());
}

bool KeyCatcher::event(QEvent* event) {
    // While catching, Tab and Esc are keys like any other, not moves.
    if (m_catching && event->type() == QEvent::KeyPress) {
        // Sent straight to keyPressEvent, the press never reaches QPushButton::event, so Tab and
        // Backtab are not turned into focus moves.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // Leaving the button without pressing a key cancels the catch and puts back the name of the
    // key already kept.
    if (m_catching && event->type() == QEvent::FocusOut) {
        m_catching = false;
        showKey();
    }
    return QPushButton::event(event);
}

void KeyCatcher::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A modifier on its own or an unknown key cannot stand for a switch.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control ||
                              key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_unknown;
    // Such keys, auto-repeats and any key pressed while not catching go to the button as usual;
    // the catch stays armed until a real key comes.
    if (!m_catching || modifierOnly || event->isAutoRepeat()) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Enter is stored as Return, so the stored key is the one of the pair that sameSwitchKey and
    // switchKeyName treat alike.
    setKey(key == Qt::Key_Enter ? int(Qt::Key_Return) : key);
    event->accept();
}

frmContacteur::frmContacteur(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Accès par contacteur"));
    auto* layout = new QVBoxLayout(this);
    chkActif = new QCheckBox(QStringLiteral("&Jouer avec un ou deux contacteurs"), this);
    layout->addWidget(chkActif);
    optUn = new QRadioButton(QStringLiteral("&Un contacteur : le jeu passe d'un choix à l'autre"),
                             this);
    optDeux = new QRadioButton(
        QStringLiteral("&Deux contacteurs : l'un passe au choix suivant, l'autre choisit"), this);
    layout->addWidget(optUn);
    layout->addWidget(optDeux);

    auto* form = new QFormLayout;
    cmdTouche1 = new KeyCatcher(this);
    cmdTouche2 = new KeyCatcher(this);
    m_lblTouche1 = new QLabel(this);
    m_lblTouche2 = new QLabel(QStringLiteral("Touche qui choisit :"), this);
    m_lblTouche1->setBuddy(cmdTouche1);
    m_lblTouche2->setBuddy(cmdTouche2);
    form->addRow(m_lblTouche1, cmdTouche1);
    form->addRow(m_lblTouche2, cmdTouche2);

    // Seconds boxes show one decimal and step by 0.1. The French locale shows and reads the
    // decimal comma whatever the system's locale.
    const auto secondsBox = [this](double from, double to) {
        auto* box = new QDoubleSpinBox(this);
        box->setRange(from, to);
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" s"));
        box->setLocale(QLocale(QLocale::French, QLocale::France));
        return box;
    };
    // The step range is the scan's own limits in seconds: 500 to 5000 ms gives 0.5 to 5.
    txtPas = secondsBox(ScanSettings::kMinStepMs / 1000.0, ScanSettings::kMaxStepMs / 1000.0);
    form->addRow(QStringLiteral("&Temps sur chaque choix :"), txtPas);
    txtPremier = secondsBox(ScanSettings::kMinStepMs / 1000.0, 10.0);
    form->addRow(QStringLiteral("Temps sur le &premier choix :"), txtPremier);
    txtPassages = new QSpinBox(this);
    txtPassages->setRange(1, 20);
    form->addRow(QStringLiteral("Tours avant de s'a&rrêter :"), txtPassages);
    txtRelache = secondsBox(0.0, 5.0);
    form->addRow(QStringLiteral("Appui ignoré pendant (contre les doubles appuis) :"), txtRelache);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    // The roles tie the buttons to the box's accepted and rejected signals connected below.
    cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdAnnuler = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Checking one radio button unchecks the other and both emit toggled, so watching optUn alone
    // catches every change of mode.
    connect(optUn, &QRadioButton::toggled, this, &frmContacteur::updateLabels);
    connect(chkActif, &QCheckBox::toggled, this, &frmContacteur::updateLabels);
    // Starts from a default SwitchChoice: switches off, one switch, and the default keys and
    // timings.
    setChoice({});
}

void frmContacteur::updateLabels() {
    // The first key's label says whether that key moves the scan or is the only switch. The second
    // key is enabled only with two switches, and the passes only with one.
    const bool two = optDeux->isChecked();
    m_lblTouche1->setText(two ? QStringLiteral("Touche qui &avance :")
                              : QStringLiteral("Touche du &contacteur :"));
    m_lblTouche2->setEnabled(two);
    cmdTouche2->setEnabled(two);
    txtPassages->setEnabled(!two);
}

void frmContacteur::setChoice(const SwitchChoice& choice) {
    // Works on a bounded copy; the choice passed in is left as it is.
    const ScanSettings s = choice.settings.bounded();
    chkActif->setChecked(choice.on);
    (s.twoSwitches ? optDeux : optUn)->setChecked(true);
    cmdTouche1->setKey(s.firstKey);
    cmdTouche2->setKey(s.secondKey);
    // Milliseconds are shown as seconds: 1500 ms shows as 1,5 s.
    txtPas->setValue(s.stepMs / 1000.0);
    txtPremier->setValue(s.firstPauseMs / 1000.0);
    txtPassages->setValue(s.passes);
    txtRelache->setValue(s.releaseMs / 1000.0);
    // Called directly, because setChecked emits toggled only when the state actually changes.
    updateLabels();
}

SwitchChoice frmContacteur::choice() const {
    SwitchChoice choice;
    choice.on = chkActif->isChecked();
    ScanSettings& s = choice.settings;
    s.twoSwitches = optDeux->isChecked();
    s.firstKey = cmdTouche1->key();
    s.secondKey = cmdTouche2->key();
    // Seconds go back to milliseconds rounded to the nearest: 1,5 s gives 1500, and 0.7, which is
    // not exact in binary, still gives 700.
    s.stepMs = int(std::lround(txtPas->value() * 1000));
    s.firstPauseMs = int(std::lround(txtPremier->value() * 1000));
    s.passes = txtPassages->value();
    s.releaseMs = int(std::lround(txtRelache->value() * 1000));
    // Bounded like a choice read from the preferences, so both paths give settings within the same
    // limits.
    s = s.bounded();
    return choice;
}

} // namespace game
