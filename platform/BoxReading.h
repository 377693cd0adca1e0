#pragma once

#include <QInputDialog>

// The input boxes as a screen reader reads them: the box's name, its prompt
// and the whole answer in its text field, each said once.
namespace platform {

// An input box whose text field a screen reader meets only once the box is
// up. Setting the box up (the answer written, then selected whole) tells
// assistive technology of changes in a field not yet focused; a reader that
// handles those late presents the selection on its own before the box's
// name, and again with the focus. The field is therefore presented anew,
// as a fresh object, once the box is shown.
class ReadableInputBox : public QInputDialog {
public:
    explicit ReadableInputBox(QWidget* parent = nullptr);
    void setVisible(bool visible) override;
};

// Makes Qt present the text fields of input boxes as lines of plain text,
// each one run of attributes. Safe to call more than once.
void installInputBoxReading();

} // namespace platform
