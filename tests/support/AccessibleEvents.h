#pragma once

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QList>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace fixture {

// Records the accessibility events the program sends, as a screen reader
// would receive them, for as long as it lives; the handler it replaced is put
// back on every way out of the test.
class AccessibleEvents {
public:
    struct Event {
        QObject* object = nullptr;
        QAccessible::Event type = QAccessible::InvalidEvent;
        QString name; // the object's name when the event was sent
        int child = -1;
    };

    AccessibleEvents() {
        current() = this;
        m_previous = QAccessible::installUpdateHandler(&AccessibleEvents::record);
        // Qt sends nothing while no assistive technology is active; the
        // platform is told one is, as the screen reader's bridge tells it.
        m_wasActive = QAccessible::isActive();
        setActive(true);
    }
    ~AccessibleEvents() {
        setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        current() = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    QList<Event> events;

    void clear() { events.clear(); }

    int count(QObject* object, QAccessible::Event type) const {
        int n = 0;
        for (const Event& e : events)
            n += e.object == object && e.type == type ? 1 : 0;
        return n;
    }
    // The names an object had at each event of that type, in order.
    QStringList names(QObject* object, QAccessible::Event type) const {
        QStringList said;
        for (const Event& e : events) {
            if (e.object == object && e.type == type)
                said << e.name;
        }
        return said;
    }

private:
    static void setActive(bool active) {
        if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration()) {
            if (QPlatformAccessibility* accessibility = platform->accessibility())
                accessibility->setActive(active);
        }
    }
    static AccessibleEvents*& current() {
        static AccessibleEvents* recorder = nullptr;
        return recorder;
    }
    static void record(QAccessibleEvent* event) {
        AccessibleEvents* recorder = current();
        if (!recorder)
            return;
        Event e;
        e.object = event->object();
        e.type = event->type();
        e.child = event->child();
        if (QAccessibleInterface* iface = event->accessibleInterface())
            e.name = iface->text(QAccessible::Name);
        recorder->events.append(e);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    bool m_wasActive = false;
};

} // namespace fixture
