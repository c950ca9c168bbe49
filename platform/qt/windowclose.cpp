#include "windowclose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* kName = "ClosedWindow";

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// Keeps input from the closed window and what it owns: its controls, and
// the menus, popups and dialogs that are windows of their own but have it
// among their parents.
class ClosedWindow final : public QObject {
public:
    explicit ClosedWindow(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(kName);
        QCoreApplication::instance()->installEventFilter(this);
        // A queued call, not a posted quit event: no window shown later
        // removes it. Gone with the window if that goes first.
        QMetaObject::invokeMethod(this, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    ~ClosedWindow() override
    {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
        if (!Owned(static_cast<QWidget*>(watched))) return false;
        // Taken as the control's own key, the key fires no shortcut; the
        // key press that follows is swallowed here too.
        if (event->type() == QEvent::ShortcutOverride) event->accept();
        return true;
    }

private:
    bool Owned(const QWidget* widget) const
    {
        for (; widget; widget = widget->parentWidget())
            if (widget == window_) return true;
        return false;
    }

    QWidget* window_;
};

}  // namespace

void EndRunAfterClose(QWidget* window)
{
    if (window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    new ClosedWindow(window);
}

}  // namespace platform
