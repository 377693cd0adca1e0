#include "platform/ProgressBox.h"

#include <QProgressDialog>

namespace platform {

QtProgressBox::~QtProgressBox() {
    finish();
}

void QtProgressBox::start(QWidget* parent, const QString& title, int steps,
                          std::function<void()> cancel) {
    finish();
    m_box = new QProgressDialog(QString(), QStringLiteral("Annuler"), 0, steps, parent);
    m_box->setWindowTitle(title);
    m_box->setWindowModality(Qt::ApplicationModal);
    // A short copy ends before the box would be worth reading.
    m_box->setMinimumDuration(500);
    m_box->setAutoClose(false);
    m_box->setAutoReset(false);
    m_box->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(m_box, &QProgressDialog::canceled, m_box, std::move(cancel));
}

void QtProgressBox::update(int done, const QString& text) {
    if (!m_box)
        return;
    m_box->setLabelText(text);
    m_box->setValue(done);
}

void QtProgressBox::finish() {
    if (!m_box)
        return;
    // Later: the box may be the one whose value is being set, further up this call.
    m_box->hide();
    m_box->deleteLater();
    m_box = nullptr;
}

} // namespace platform
