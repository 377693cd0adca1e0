#pragma once

#include "game/SwitchScan.h"

#include <QDialog>
#include <QPushButton>

class QCheckBox;
class QLabel;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace game {

// Switch access as the player last chose it, kept for them (off when never chosen).
struct SwitchChoice {
    bool on = false;
    ScanSettings settings;
};
SwitchChoice switchChoicePreference();
// False when the choice could not be written down.
bool rememberSwitchChoice(const SwitchChoice& choice);

// The name of a key as the dialog shows it, in French ("Espace", "Entrée").
QString switchKeyName(int key);

// A button that takes the next key pressed on it as its key: switch
// interfaces send keys, any of which may stand for a switch.
class KeyCatcher : public QPushButton {
    Q_OBJECT
public:
    explicit KeyCatcher(QWidget* parent = nullptr);
    void setKey(int key);
    int key() const { return m_key; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showKey();
    int m_key = 0;
    bool m_catching = false;
};

// "Accès par contacteur": whether switches are used, one or two, which keys
// they send, and the pace of the scan.
class frmContacteur : public QDialog {
    Q_OBJECT
public:
    explicit frmContacteur(QWidget* parent = nullptr);

    void setChoice(const SwitchChoice& choice);
    SwitchChoice choice() const;

    QCheckBox* chkActif = nullptr;
    QRadioButton* optUn = nullptr;
    QRadioButton* optDeux = nullptr;
    KeyCatcher* cmdTouche1 = nullptr;
    KeyCatcher* cmdTouche2 = nullptr;
    QDoubleSpinBox* txtPas = nullptr;
    QSpinBox* txtPassages = nullptr;
    QDoubleSpinBox* txtRelache = nullptr;
    QDoubleSpinBox* txtPremier = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuler = nullptr;

private:
    void updateLabels();
    QLabel* m_lblTouche1 = nullptr;
    QLabel* m_lblTouche2 = nullptr;
};

} // namespace game
