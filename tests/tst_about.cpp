/*
 * Tests the About box: its caption built from the version numbers, its message, its fixed layout
 * measured in twips, how the link looks and reads to assistive tools, and every way the box is
 * hidden. Before each test function and each data row, init() builds a fresh dialog with a fake
 * URL opener and an editor callback, and cleanup() destroys it afterwards. Tests that draw or send
 * keys first go through showDialog(), which waits until the window is exposed. Results are read
 * from what the opener received and from editorCalls, so that nothing really opens a browser or
 * the editor.
 */
#include "about/ProgramInfo.h"
#include "about/frmMessageBox.h"
#include "platform/Artwork.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "support/Fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

using platform::twipsRect;

class TestAbout : public QObject {
    Q_OBJECT

private:
    // The fake opener the dialog is given; tests read what it was asked to open from its opened
    // list, and its succeed flag sets its answer.
    fakes::UrlOpener urls;
    // Filled by the editor callback built in init(), one entry per call.
    QList<bool> editorCalls; // whether the dialog was still visible at each call
    std::unique_ptr<frmMessageBox> dialog;

    // Key clicks and grabs need a mapped window, so each test that uses them waits here for the
    // exposure first.
    void showDialog() {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }

private slots:
    // Runs once, before init() builds the first dialog, so every dialog is built after the fonts
    // are set up.
    void initTestCase() { platform::installFontSubstitutions(); }

    // The callback captures this and reads dialog when it is called, not when it is built, so it
    // sees whichever dialog is current at that moment.
    void init() {
        urls = fakes::UrlOpener();
        editorCalls.clear();
        dialog = std::make_unique<frmMessageBox>(
            nullptr, urls, [this] { editorCalls.append(dialog->isVisible()); });
    }
    // Destroying the dialog after each test keeps windows and focus from one test out of the next.
    void cleanup() { dialog.reset(); }

    // The minor number is printed as it is, with no zero padding: 5 gives "1.5", not "1.05".
    void titleAndVersion_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this version") << 1 << 91 << "Cartapareil 1.91";
        QTest::newRow("minor below ten, no leading zero") << 1 << 5 << "Cartapareil 1.5";
        QTest::newRow("zeros") << 2 << 0 << "Cartapareil 2.0";
    }
    void titleAndVersion() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, expected);
        QCOMPARE(about::ProgramTitleAndVersion(major, minor), expected);
    }

    void captionAndMessage() {
        showDialog();
        QCOMPARE(dialog->windowTitle(), QString("Cartapareil 1.91"));
        // The text keeps its CR LF pairs; the label shows it as plain text with word wrap, so no
        // markup in it is interpreted.
        QCOMPARE(dialog->lblMessage->text(),
                 QString("Appuyez sur F9 pour accéder à l'éditeur de thèmes.\r\n\r\n"
                         "Pour toute information, suggestion ou don, n'hésitez pas à "
                         "contacter l'auteur :"));
        QCOMPARE(dialog->lblMessage->textFormat(), Qt::PlainText);
        QVERIFY(dialog->lblMessage->wordWrap());
        QCOMPARE(dialog->lblURL->text(), about::kAuthorAddress);
    }

    // Nothing survives a showing: a second showing sets caption and text afresh.
    void secondShowingSetsTextsAnew() {
        showDialog();
        dialog->setWindowTitle("stale");
        dialog->lblMessage->setText("stale");
        // OK only hides the dialog, so the same object can be shown again and has to set its texts
        // afresh.
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        showDialog();
        QCOMPARE(dialog->windowTitle(), QString("Cartapareil 1.91"));
        QCOMPARE(dialog->lblMessage->text(), frmMessageBox::messageText());
    }

    // No showing is needed here: the size and geometry checked are set when the dialog is built,
    // and twipsRect gives the pixel rectangle of a twip rectangle.
    void windowAndControlsLayout() {
        QCOMPARE(dialog->size(), twipsRect(0, 0, 5415, 2400).size());
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->lblMessage->geometry(), twipsRect(120, 120, 5175, 1215));
        // The link spans the message's width, centred where the form centres it,
        // so that the address is read whole.
        QCOMPARE(dialog->lblURL->geometry(), twipsRect(120, 1440, 5175, 255));
        // The form's own link box starts at 1620 with a width of 2175, so its centre is at 2707.5
        // twips; the widened box starts at 120 with a width of 5175 and has the same centre,
        // 2707.5, so rounding may differ by no more than a pixel.
        QVERIFY(qAbs(dialog->lblURL->geometry().center().x() -
                     twipsRect(1620, 1440, 2175, 255).center().x()) <= 1);
        QCOMPARE(dialog->OKButton->geometry(), twipsRect(2093, 1920, 1215, 375));
        QCOMPARE(dialog->font().family(), QString("Tahoma"));
        QCOMPARE(dialog->font().pointSize(), 9);
        QCOMPARE(dialog->OKButton->text(), QString("OK"));
        QVERIFY(dialog->OKButton->font().bold());
    }

    void addressIsReadWhole_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("the program's page") << about::kAuthorAddress;
        QTest::newRow("a packager's long address")
            << QString("https://www.example-packager.org/projets/cartapareil/jeux-de-paires/"
                       "index.html");
    }
    void addressIsReadWhole() {
        QFETCH(QString, address);
        // Assigning a new dialog destroys the one built by init(); this one has no editor callback
        // and takes the address to show.
        dialog = std::make_unique<frmMessageBox>(nullptr, urls, nullptr, address);
        showDialog();
        QLabel* link = dialog->lblURL;
        QCOMPARE(link->text(), address);
        // Measured with the link's own font, since that font is the one drawn. The text is
        // compared with the contents rectangle, the area inside the label's frame and margins.
        const QFontMetrics metrics(link->font());
        const QRect inside = link->contentsRect();
        QVERIFY2(metrics.boundingRect(address).width() <= inside.width(),
                 qPrintable(QString("%1 pixels of text in %2")
                                .arg(metrics.boundingRect(address).width())
                                .arg(inside.width())));
        QVERIFY(metrics.height() <= inside.height());
        QVERIFY(dialog->rect().contains(link->geometry()));
        // Still centred, the OK button under it.
        QVERIFY(qAbs(link->geometry().center().x() - dialog->rect().center().x()) <= 1);
        QVERIFY(qAbs(dialog->OKButton->geometry().center().x() - dialog->rect().center().x()) <= 1);
        // Even with the long address the window keeps its fixed size: the link fits without making
        // the window grow.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    }

    // The address the build was given; the placeholder page unless a packager set one.
    void addressIsAWebAddress() {
        // The address is a build-time constant, checked only for its form.
        const QUrl url(about::kAuthorAddress);
        QVERIFY(url.isValid());
        QVERIFY(url.scheme() == "https" || url.scheme() == "http");
        QVERIFY(!url.host().isEmpty());
    }

    // Nothing is shown here; the palette, font, tooltip and cursors are all set when the dialog is
    // built.
    void linkLooksLikeALink() {
        QLabel* link = dialog->lblURL;
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().pointSize(), 9);
        QVERIFY(link->alignment() & Qt::AlignHCenter);
        QCOMPARE(link->toolTip(), QString("Visiter le site de l'auteur"));
        for (QWidget* control :
             {static_cast<QWidget*>(link), static_cast<QWidget*>(dialog->OKButton)}) {
            // The link and the OK button share one bitmap cursor, with its hot spot at (5, 0),
            // compared pixel by pixel with the platform's pointing hand.
            QCOMPARE(control->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(control->cursor().hotSpot(), QPoint(5, 0));
            QCOMPARE(control->cursor().pixmap().toImage(),
                     platform::pointingHand().pixmap().toImage());
        }
    }

    // The "\r" of each CR LF must not show as a glyph: the label draws exactly
    // as it would with bare line feeds.
    void carriageReturnsDrawNothing() {
        showDialog();
        // grab() renders the label into a pixmap, so the comparison does not depend on what else
        // is on the screen.
        const QImage withCrLf = dialog->lblMessage->grab().toImage();
        dialog->lblMessage->setText(frmMessageBox::messageText().remove(u'\r'));
        const QImage withLf = dialog->lblMessage->grab().toImage();
        QCOMPARE(withCrLf, withLf);
        dialog->lblMessage->clear();
        // Without this check, two blank grabs would pass as equal.
        QVERIFY(dialog->lblMessage->grab().toImage() != withLf); // the text was really drawn
    }

    void waysToHide_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK click") << "ok";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Esc with focus on OK") << "esc-on-ok";
        QTest::newRow("Enter with focus on OK") << "enter-on-ok";
        QTest::newRow("keypad Enter with focus on OK") << "keypad-enter-on-ok";
        QTest::newRow("title bar close button") << "close";
    }
    // Each row hides the dialog in one way; none of these ways may open the editor or the address.
    void waysToHide() {
        QFETCH(QString, how);
        showDialog();
        if (how == "ok")
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        else if (how == "esc")
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else if (how == "esc-on-ok")
            QTest::keyClick(dialog->OKButton, Qt::Key_Escape);
        else if (how == "enter-on-ok")
            QTest::keyClick(dialog->OKButton, Qt::Key_Return);
        else if (how == "keypad-enter-on-ok")
            QTest::keyClick(dialog->OKButton, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QVERIFY(dialog->close());
        // For the "close" row, close() returning true means the close event was accepted.
        QVERIFY(!dialog->isVisible());
        QVERIFY(editorCalls.isEmpty());
        QVERIFY(urls.opened.isEmpty());
    }

    // Esc goes through the OK button's clicked signal, exactly once, so anything connected to OK
    // also runs on Esc.
    void escPressesOk() {
        showDialog();
        int clicks = 0;
        connect(dialog->OKButton, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(clicks, 1);
    }

    void f9HidesThenOpensEditor_data() {
        QTest::addColumn<bool>("focusOnOk");
        QTest::newRow("key to the dialog") << false;
        QTest::newRow("key to OKButton") << true;
    }
    void f9HidesThenOpensEditor() {
        QFETCH(bool, focusOnOk);
        showDialog();
        // The key goes either to the dialog or to the OK button, which has the focus, so both
        // paths are covered.
        QWidget* target = focusOnOk ? static_cast<QWidget*>(dialog->OKButton) : dialog.get();
        QTest::keyClick(target, Qt::Key_F9);
        // The one recorded value is false: the dialog was already hidden when the editor callback
        // ran.
        QCOMPARE(editorCalls, QList<bool>{false});
        QVERIFY(!dialog->isVisible());
    }

    // Only F9 acts; other function keys, sent to the dialog or to the button, leave the dialog
    // shown and the editor unopened.
    void otherKeysDoNothing() {
        showDialog();
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        QTest::keyClick(dialog->OKButton, Qt::Key_F8);
        QVERIFY(dialog->isVisible());
        QVERIFY(editorCalls.isEmpty());
    }

    void linkClickOpensItsText_data() {
        QTest::addColumn<bool>("openerSucceeds");
        QTest::newRow("opened") << true;
        QTest::newRow("opener fails, nothing reported") << false;
    }
    // Whether the opener succeeds or fails, the dialog stays shown and nothing else is called or
    // shown.
    void linkClickOpensItsText() {
        QFETCH(bool, openerSucceeds);
        urls.succeed = openerSucceeds;
        showDialog();
        QTest::mouseClick(dialog->lblURL, Qt::LeftButton);
        // The opener is given the label's text, exactly as displayed.
        QCOMPARE(urls.opened, QStringList{dialog->lblURL->text()});
        QVERIFY(dialog->isVisible());
        QVERIFY(editorCalls.isEmpty());
        // No box of any kind: the only visible window is still the dialog.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window == dialog.get() || !window->isVisible());
    }

    void linkKeys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void linkKeys() {
        QFETCH(int, key);
        showDialog();
        // The window has to be active for the focus widget to be defined before Tab is sent.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // OK first; Tab reaches the link, which a screen reader reads as a link.
        QCOMPARE(QApplication::focusWidget(), dialog->OKButton);
        // The tab order goes from OK to the link and back again, so two Tabs return to OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->lblURL);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(dialog->lblURL);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), about::kAuthorAddress);
        QCOMPARE(link->text(QAccessible::Description), QString("Visiter le site de l'auteur"));
        QVERIFY(link->state().focusable);
        QVERIFY(link->state().focused);
        // The keys that press a button open it, and the dialog stays.
        QTest::keyClick(dialog->lblURL, Qt::Key(key));
        QCOMPARE(urls.opened, QStringList{about::kAuthorAddress});
        QVERIFY(dialog->isVisible());
        // Back on OK, Enter hides the dialog and opens nothing more.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->OKButton);
        QTest::keyClick(dialog->OKButton, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        // Still one entry: Enter on OK hides the dialog without opening the address a second time.
        QCOMPARE(urls.opened.size(), 1);
    }

    // Only a left click on the link opens it; a left click on the message and a right click on the
    // link open nothing.
    void clickElsewhereOpensNothing() {
        showDialog();
        QTest::mouseClick(dialog->lblMessage, Qt::LeftButton);
        QTest::mouseClick(dialog->lblURL, Qt::RightButton);
        QVERIFY(urls.opened.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
