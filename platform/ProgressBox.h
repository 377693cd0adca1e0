#pragma once

#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

// A box that tells how far a long job off the interface thread has gone and
// lets the person stop it. The program shows Qt's; tests script a fake.
namespace platform {

class IProgressBox {
public:
    virtual ~IProgressBox() = default;
    // Shown over `parent` (modal: nothing else of the program can be used
    // meanwhile, and the program keeps drawing itself); `cancel` runs when
    // the person presses "Annuler" or closes the box.
    virtual void start(QWidget* parent, const QString& title, int steps,
                       std::function<void()> cancel) = 0;
    // How many steps are done, and what is being done now.
    virtual void update(int done, const QString& text) = 0;
    // The job has ended: the box goes away.
    virtual void finish() = 0;
};

class QtProgressBox final : public IProgressBox {
public:
    ~QtProgressBox() override;
    void start(QWidget* parent, const QString& title, int steps,
               std::function<void()> cancel) override;
    void update(int done, const QString& text) override;
    void finish() override;

private:
    QProgressDialog* m_box = nullptr;
};

} // namespace platform
