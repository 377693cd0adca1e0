#pragma once

#include "about/ProgramInfo.h"

#include <QDialog>
#include <QLabel>
#include <functional>

class QPushButton;

namespace platform {
class IUrlOpener;
}

// The link of the About dialog: reached with Tab, read as a link by screen
// readers, opened with Enter or Space as with a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& address, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The About dialog: name and version, a short text, a link to the program's page.
// It is created once and only shown and hidden; OK, Esc, the close button and F9 hide it.
class frmMessageBox : public QDialog {
    Q_OBJECT

public:
    // showEditor opens the theme editor; F9 calls it once the dialog is hidden.
    // The link shows and opens address, the program's own page unless told.
    frmMessageBox(QWidget* parent, platform::IUrlOpener& urls, std::function<void()> showEditor,
                  const QString& address = about::kAuthorAddress);

    // Sets the caption and the message anew; runs before every showing.
    void prepare();

    // The message, lines ending in CR LF, nothing after the last line.
    static QString messageText();

    QLabel* lblMessage = nullptr;
    QLabel* lblURL = nullptr;
    QPushButton* OKButton = nullptr;

public slots:
    // Every way out only hides the window, so the close button ends it like OK.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void fitAddress();
    void OKButton_Click();
    void lblURL_Click();

    platform::IUrlOpener& m_urls;
    std::function<void()> m_showEditor;
};
