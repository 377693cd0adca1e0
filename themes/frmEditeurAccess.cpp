#include "themes/frmEditeurAccess.h"

#include "platform/PictureBox.h"
#include "platform/SortedListBox.h"
#include "themes/frmEditeur.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <array>

namespace themes {

namespace {

// A preview card: a picture named after its list and described by the
// element it shows ("vide" for a bare card), told as it changes.
QAccessibleInterface* previewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::PictureBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

QString describedElement(const QString& shown) {
    return shown.isEmpty() ? QStringLiteral("vide") : shown;
}

// Qt's scroll bars take the arrows, Home, End and the page keys, but a
// horizontal one steps backwards with Left and Right: its controls are
// inverted, which keeps the wheel and the page keys running forwards.
// Left and Right are turned round here, and nothing else.
class HorizontalArrows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* bar = qobject_cast<QScrollBar*>(watched);
        if (!bar || bar->orientation() != Qt::Horizontal || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QObject::eventFilter(watched, event);
        if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)
            return QObject::eventFilter(watched, event);
        const bool forwards = (key->key() == Qt::Key_Right) != bar->isRightToLeft();
        bar->triggerAction(forwards ? QAbstractSlider::SliderSingleStepAdd
                                    : QAbstractSlider::SliderSingleStepSub);
        return true;
    }
};

QString withoutAccessKey(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

} // namespace

void InstallEditorAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(previewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void SetUpEditorAccessibility(frmEditeur& e) {
    // The scroll bars take the focus from Tab too; their keys then step them.
    for (QScrollBar* bar : {e.vscTailleGrille, e.hscElement})
        bar->setFocusPolicy(Qt::TabFocus);
    e.hscElement->installEventFilter(new HorizontalArrows(&e));
    const std::array<QWidget*, 19> order{
        e.lstThemes,       e.cmdAjouter,      e.cmdSupprimer,   e.cmdRenommer,    e.cbxPoliceGrille,
        e.txtTailleGrille, e.vscTailleGrille, e.chkStyle[0],    e.chkStyle[1],    e.chkStyle[2],
        e.hscElement,      e.cmdCouleur1,     e.txtData1,       e.txtDataFormat1, e.cmdCouleur2,
        e.txtData2,        e.txtDataFormat2,  e.cmdEnregistrer, e.cmdFermer};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    e.lstThemes->setAccessibleName(QStringLiteral("Thèmes"));
    // On Linux Qt names a list box by the item it shows; what it is for goes
    // in its description.
    e.cbxPoliceGrille->setAccessibleName(QStringLiteral("Police"));
    e.cbxPoliceGrille->setAccessibleDescription(QStringLiteral("Police"));
    e.txtTailleGrille->setAccessibleName(QStringLiteral("Taille"));
    e.vscTailleGrille->setAccessibleName(QStringLiteral("Taille"));
    e.hscElement->setAccessibleName(QStringLiteral("Élément montré sur les cartes"));
    const std::array<QString, 3> styles{QStringLiteral("Gras"), QStringLiteral("Italique"),
                                        QStringLiteral("Souligné")};
    for (int i = 0; i < 3; ++i)
        e.chkStyle[i]->setAccessibleName(styles[i]);

    const std::array<QLineEdit*, 2> lists{e.txtData1, e.txtData2};
    const std::array<QLabel*, 2> captions{e.lblData1, e.lblData2};
    const std::array<QPlainTextEdit*, 2> expanded{e.txtDataFormat1, e.txtDataFormat2};
    const std::array<QPushButton*, 2> colours{e.cmdCouleur1, e.cmdCouleur2};
    const std::array<platform::PictureBox*, 2> previews{e.pctCarte1, e.pctCarte2};
    for (int i = 0; i < 2; ++i) {
        const int list = i + 1;
        lists[i]->setAccessibleName(withoutAccessKey(captions[i]->text()));
        expanded[i]->setAccessibleName(QStringLiteral("Liste %1 développée").arg(list));
        colours[i]->setAccessibleName(QStringLiteral("Couleur de la liste %1").arg(list));
        colours[i]->setAccessibleDescription(
            QStringLiteral("Couleur du texte des cartes de la liste %1").arg(list));
        previews[i]->setAccessibleName(QStringLiteral("Aperçu de la liste %1").arg(list));
        previews[i]->setAccessibleDescription(describedElement(previews[i]->shownText()));
        // Qt tells the new description to assistive technology.
        QObject::connect(previews[i], &platform::PictureBox::shownTextChanged, previews[i],
                         [box = previews[i]](const QString& shown) {
                             box->setAccessibleDescription(describedElement(shown));
                         });
    }
}

} // namespace themes
