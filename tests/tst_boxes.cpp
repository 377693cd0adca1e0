// Qt's own boxes as the program shows them: once the toolkit's French texts
// are loaded, their standard buttons read in French.

#include "platform/Dialogs.h"
#include "platform/Translations.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <algorithm>

namespace {

// A button's text as shown, without the access-key mark.
QString shownText(const QAbstractButton* button) {
    return button->text().remove(u'&');
}

// The box's text field: the drop-down list's when it has one.
QLineEdit* answerField(QInputDialog& box) {
    if (auto* list = box.findChild<QComboBox*>(); list && list->isEditable())
        return list->lineEdit();
    for (auto* field : box.findChildren<QLineEdit*>())
        if (field->parentWidget() == &box)
            return field;
    return nullptr;
}

QStringList buttonTexts(const QList<QAbstractButton*>& buttons) {
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << shownText(button);
    texts.sort();
    return texts;
}

// Closes the modal box once it runs, as its Cancel would, and leaves no
// window active, as a window system without a window manager does when the
// box goes: nothing gives the keyboard back to the window below.
void cancelBoxWhenShown() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
            else
                box->close();
            QWindowSystemInterface::handleWindowActivated(nullptr);
            QWindowSystemInterface::flushWindowSystemEvents();
        },
        Qt::QueuedConnection);
}

// The question of an import of that many themes, one name a line.
QString importQuestion(int themes) {
    QString text = QStringLiteral("Ces fichiers contiennent %1 thèmes :").arg(themes);
    for (int i = 0; i < themes; ++i)
        text += QStringLiteral("\n- Thème numéro %1").arg(i + 1);
    return text + QStringLiteral("\n\nLes ajouter à vos thèmes ?");
}

} // namespace

class TestBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(platform::installQtTranslations(*qApp),
                 "Qt's French translations are missing (tools/setup.sh installs them)");
    }

    void messageBoxButtons_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        using namespace platform;
        QTest::newRow("stop question: OK and Cancel, Cancel by default")
            << (kOkCancel | kQuestion | kDefaultButton2) << QStringList{"Annuler", "OK"}
            << "Annuler";
        QTest::newRow("OK and Cancel, OK by default")
            << (kOkCancel | kExclamation) << QStringList{"Annuler", "OK"} << "OK";
        QTest::newRow("Yes and No") << (kYesNo | kQuestion) << QStringList{"Non", "Oui"} << "Oui";
        QTest::newRow("replace a file: Yes and No, No by default")
            << (kYesNo | kExclamation | kDefaultButton2) << QStringList{"Non", "Oui"} << "Non";
        QTest::newRow("OK alone") << int(kOkOnly | kInformation) << QStringList{"OK"} << "OK";
    }
    void messageBoxButtons() {
        QFETCH(int, style);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        const auto box = platform::QtDialogs::buildMessageBox(
            nullptr, QStringLiteral("On arrête cette partie ?"), style,
            QStringLiteral("On arrête ?"));
        QCOMPARE(buttonTexts(box->buttons()), texts);
        QVERIFY(box->defaultButton());
        QCOMPARE(shownText(box->defaultButton()), defaultText);
        QCOMPARE(box->windowTitle(), QString("On arrête ?"));
        QCOMPARE(box->text(), QString("On arrête cette partie ?"));
        // Esc gives the second answer, the one that changes nothing.
        if (box->buttons().size() == 2) {
            QVERIFY(box->escapeButton());
            QVERIFY(shownText(box->escapeButton()) == "Annuler" ||
                    shownText(box->escapeButton()) == "Non");
        }
    }

    // A name clash: Enter adds under a new name, Esc cancels; neither replaces.
    void choiceBoxDefaultAndEscape() {
        const auto box = platform::QtDialogs::buildChoiceBox(
            nullptr, QStringLiteral("Vous avez déjà un thème « Couleurs »."),
            QStringLiteral("Importer des thèmes"),
            {QStringLiteral("&Remplacer"), QStringLiteral("&Ajouter « Couleurs (2) »"),
             QStringLiteral("Annuler")},
            2, 1);
        QCOMPARE(box->buttons().size(), 3);
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), QString("&Ajouter « Couleurs (2) »"));
        QVERIFY(box->escapeButton());
        QCOMPARE(box->escapeButton()->text(), QString("Annuler"));
        // Enter on the box shown presses the default.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), Qt::Key_Return);
        QCOMPARE(box->clickedButton(), box->defaultButton());
    }

    // Texts that fit are shown as they are; a long list keeps its first names,
    // says how many more there are, and ends on its question.
    void fitBoxText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("endsWith");
        QTest::newRow("short question")
            << QStringLiteral("On arrête cette partie ?")
            << QStringLiteral("On arrête cette partie ?") << QString() << QString();
        QTest::newRow("ten themes")
            << importQuestion(10) << importQuestion(10) << QString() << QString();
        QTest::newRow("3,000 themes")
            << importQuestion(3000)
            << QStringLiteral("Ces fichiers contiennent 3000 thèmes :\n- Thème numéro 1\n")
            << QStringLiteral(" autres\n\nLes ajouter à vos thèmes ?")
            << QStringLiteral("\n\nLes ajouter à vos thèmes ?");
        QTest::newRow("one endless name")
            << QStringLiteral("Le fichier « %1 » n'a pas été importé.").arg(QString(20000, u'x'))
            << QStringLiteral("Le fichier « xxx") << QString()
            << QStringLiteral(" » n'a pas été importé.");
    }
    void fitBoxText() {
        QFETCH(QString, text);
        QFETCH(QString, startsWith);
        QFETCH(QString, counted);
        QFETCH(QString, endsWith);
        const QFontMetrics metrics(QApplication::font());
        const QSize room(300, 20 * metrics.lineSpacing());
        const QString shown = platform::FitBoxText(text, metrics, room);
        if (endsWith.isEmpty() && counted.isEmpty() && startsWith == text) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY2(shown.startsWith(startsWith), qPrintable(shown.left(200)));
        QVERIFY2(shown.endsWith(endsWith), qPrintable(shown.right(200)));
        if (!counted.isEmpty()) {
            QVERIFY2(shown.contains(counted), qPrintable(shown));
            QVERIFY(shown.contains(QStringLiteral("… et ")));
        }
        const QStringList lines = shown.split(u'\n');
        QVERIFY(lines.size() <= 20);
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
    }

    // The real boxes, shown with a list of thousands of names or one endless
    // name: the box and every one of its buttons on the screen.
    void longListFitsTheScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QString>("name"); // the name a choice box offers to add under
        QTest::newRow("3,000 themes to import") << importQuestion(3000) << false << QString();
        QStringList refused;
        for (int i = 0; i < 3000; ++i)
            refused << QStringLiteral("« /home/lea/Documents/Images pour la classe de CE1/photo "
                                      "%1.png » n'est pas un fichier ordinaire (c'est un tube "
                                      "nommé).")
                           .arg(i);
        QTest::newRow("3,000 refused files") << refused.join(u'\n') << false << QString();
        QTest::newRow("one endless name")
            << QStringLiteral("Le fichier « %1 » n'a pas été importé.").arg(QString(20000, u'x'))
            << false << QString();
        QTest::newRow("name clash after a long list")
            << importQuestion(3000).replace(QStringLiteral("Les ajouter à vos thèmes ?"),
                                            QStringLiteral("Remplacer ?"))
            << true << QStringLiteral("Couleurs (2)");
        const QString longName = QString(250, u'w') + QStringLiteral(" (2)");
        QTest::newRow("name clash on a name of 250 letters")
            << QStringLiteral("Vous avez déjà un jeu « %1 ».").arg(longName) << true << longName;
    }
    void longListFitsTheScreen() {
        QFETCH(QString, text);
        QFETCH(bool, choice);
        QFETCH(QString, name);
        const auto box =
            choice ? platform::QtDialogs::buildChoiceBox(
                         nullptr, text, QStringLiteral("Importer des thèmes"),
                         {QStringLiteral("&Remplacer"), QStringLiteral("&Ajouter « %1 »").arg(name),
                          QStringLiteral("Annuler")},
                         2, 1)
                   : platform::QtDialogs::buildMessageBox(nullptr, text,
                                                          platform::kYesNo | platform::kQuestion,
                                                          QStringLiteral("Importer des thèmes"));
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCoreApplication::processEvents();
        const QRect available = box->screen()->availableGeometry();
        const QRect frame = box->frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("box %1x%2 at %3,%4 on a screen of %5x%6")
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(available.width())
                                .arg(available.height())));
        QVERIFY(!box->buttons().isEmpty());
        for (const QAbstractButton* button : box->buttons()) {
            QVERIFY(button->isVisible());
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(place), qPrintable(button->text()));
        }
        box->hide();
    }

    // A name box as the player sees it, shown and then cancelled.
    void inputBoxButtons() {
        const auto box = platform::QtDialogs::buildInputBox(
            nullptr, QStringLiteral("Qui est le joueur 1 ?"), QStringLiteral("Joueur 1"),
            QStringLiteral("Joueur 1"));
        box->show();
        const auto* buttons = box->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttonTexts(buttons->buttons()), (QStringList{"Annuler", "OK"}));
        QCOMPARE(box->windowTitle(), QString("Joueur 1"));
        QCOMPARE(box->labelText(), QString("Qui est le joueur 1 ?"));
        QCOMPARE(box->textValue(), QString("Joueur 1"));
        box->reject();
    }

    // Player 2's box: its text field is a drop-down list holding the choices,
    // in which a name can still be typed; the default answer is shown whether
    // or not it is one of the choices.
    void inputBoxWithChoices_data() {
        QTest::addColumn<QString>("defaultAnswer");
        QTest::addColumn<QString>("typed"); // none: the answer is the default
        QTest::addColumn<QString>("answer");
        QTest::newRow("a name offered") << "Joueur 2" << QString() << "Joueur 2";
        QTest::newRow("a choice offered") << "Robot (fort)" << QString() << "Robot (fort)";
        QTest::newRow("a name typed") << "Joueur 2"
                                      << "Marie"
                                      << "Marie";
    }
    void inputBoxWithChoices() {
        QFETCH(QString, defaultAnswer);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        const QStringList choices{"Robot (facile)", "Robot (moyen)", "Robot (fort)"};
        const auto box =
            platform::QtDialogs::buildInputBox(nullptr, QStringLiteral("Qui est le joueur 2 ?"),
                                               QStringLiteral("Joueur 2"), defaultAnswer, choices);
        box->show();
        auto* list = box->findChild<QComboBox*>();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QVERIFY(list->isEditable());
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, choices);
        QCOMPARE(list->currentText(), defaultAnswer);
        if (!typed.isNull()) {
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), typed);
        }
        QCOMPARE(box->textValue(), answer);
        box->reject();
    }

    // Whatever box the window opened, once it is cancelled the window has
    // the keyboard again, on the control that had it.
    void windowGetsTheKeysBack_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("question") << 0;
        QTest::newRow("name box") << 1;
        QTest::newRow("name box with choices") << 2;
        QTest::newRow("choice of buttons") << 3;
        QTest::newRow("a window shown modally") << 4;
        QTest::newRow("colour chooser") << 5;
    }
    void windowGetsTheKeysBack() {
        QFETCH(int, kind);
        QWidget window;
        auto* first = new QPushButton(QStringLiteral("Un"), &window);
        auto* second = new QPushButton(QStringLiteral("Deux"), &window);
        second->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        QCOMPARE(QApplication::focusWidget(), second);
        Q_UNUSED(first);

        platform::QtDialogs dialogs;
        QDialog modal(&window);
        cancelBoxWhenShown();
        switch (kind) {
        case 0:
            dialogs.messageBox(&window, QStringLiteral("On arrête cette partie ?"),
                               platform::kOkCancel | platform::kQuestion,
                               QStringLiteral("On arrête ?"));
            break;
        case 1:
            dialogs.inputBox(&window, QStringLiteral("Qui est le joueur 1 ?"),
                             QStringLiteral("Joueur 1"), QStringLiteral("Joueur 1"));
            break;
        case 2:
            dialogs.inputBoxWithChoices(&window, QStringLiteral("Qui est le joueur 2 ?"),
                                        QStringLiteral("Joueur 2"), QStringLiteral("Joueur 2"),
                                        {QStringLiteral("Robot (facile)")});
            break;
        case 3:
            dialogs.choiceBox(&window, QStringLiteral("Que faire ?"), QStringLiteral("Choix"),
                              {QStringLiteral("Un"), QStringLiteral("Deux")}, 1, 0);
            break;
        case 4:
            dialogs.showModal(modal);
            break;
        default:
            QVERIFY(!dialogs.chooseColour(&window, 0x0000ff));
            break;
        }
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    // A screen reader reads a name box's field by its line, cut into runs of
    // text attributes: wherever the caret stands, the line is the whole
    // answer and one run holds it all, in the plain field as in the
    // drop-down list's (an empty run at each character made Orca drop one).
    void fieldLineIsWholeAnswer_data() {
        QTest::addColumn<bool>("withChoices");
        QTest::addColumn<int>("offset");
        QTest::newRow("plain field, at the start") << false << 0;
        QTest::newRow("plain field, on the blank") << false << 6;
        QTest::newRow("plain field, on the digit") << false << 7;
        QTest::newRow("plain field, at the end") << false << 8;
        QTest::newRow("drop-down list's field, on the digit") << true << 7;
    }
    void fieldLineIsWholeAnswer() {
        QFETCH(bool, withChoices);
        QFETCH(int, offset);
        const QStringList choices =
            withChoices ? QStringList{"Robot (facile)", "Robot (fort)"} : QStringList();
        const auto box = platform::QtDialogs::buildInputBox(
            nullptr, QStringLiteral("Qui est le joueur 2 ?"), QStringLiteral("Joueur 2"),
            QStringLiteral("Joueur 2"), choices);
        box->show();
        QLineEdit* field = answerField(*box);
        QVERIFY(field && field->isVisible());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        QVERIFY(iface);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 8);
        int start = -2, end = -2;
        QVERIFY(text->attributes(std::min(offset, 7), &start, &end).isEmpty());
        QCOMPARE(start, 0);
        QCOMPARE(end, 8);
        start = end = -2;
        QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                 QString("Joueur 2"));
        QCOMPARE(start, 0);
        QCOMPARE(end, 8);
        // Words are still words.
        QCOMPARE(text->textAtOffset(1, QAccessible::WordBoundary, &start, &end).trimmed(),
                 QString("Joueur"));
        // One line: none before it, none after it.
        QVERIFY(text->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end).isEmpty());
        QVERIFY(text->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end).isEmpty());
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().editable);
        box->reject();
    }

    // What the box's set-up told of its field (the answer written, then
    // selected) belongs to an object that no longer exists once the box is
    // shown, so that a reader does not present that selection on its own:
    // the field shown is a new object, still named by the prompt, whose
    // selection is the whole answer.
    void fieldMetAnewOnceShown_data() {
        QTest::addColumn<bool>("withChoices");
        QTest::newRow("plain field") << false;
        QTest::newRow("drop-down list's field") << true;
    }
    void fieldMetAnewOnceShown() {
        QFETCH(bool, withChoices);
        const QStringList choices = withChoices ? QStringList{"Robot (facile)"} : QStringList();
        const auto box = platform::QtDialogs::buildInputBox(
            nullptr, QStringLiteral("Qui est le joueur 1 ?"), QStringLiteral("Joueur 1"),
            QStringLiteral("Joueur 1"), choices);
        QLineEdit* field = answerField(*box);
        QVERIFY(field);
        const QAccessible::Id before =
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(field));
        box->show();
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(field);
        QVERIFY(shown);
        QVERIFY(QAccessible::uniqueId(shown) != before);
        QCOMPARE(shown->textInterface()->text(0, 8), QString("Joueur 1"));
        if (!withChoices)
            QCOMPARE(shown->text(QAccessible::Name), QString("Qui est le joueur 1 ?"));
        // Selected whole in both kinds of box: a name typed replaces it.
        int start = -1, end = -1;
        QCOMPARE(shown->textInterface()->selectionCount(), 1);
        shown->textInterface()->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 8);
        QTest::keyClicks(field, QStringLiteral("Paul"));
        QCOMPARE(box->textValue(), QString("Paul"));
        box->reject();
    }
};

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
