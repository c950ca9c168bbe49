// The application's event loop as the programs' main runs it, for tests of
// how a run ends: a watchdog ends a run that does not end by itself, so that
// the test reports it rather than hanging.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace testsupport {

// Runs `firstTurn` in the first turn of the loop and the loop until the run
// ends; false when the watchdog had to end it after `limit`.
inline bool RunEnds(const std::function<void()>& firstTurn,
                    std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    bool watchdog = false;
    QTimer dog;
    dog.setSingleShot(true);
    QObject::connect(&dog, &QTimer::timeout, [&] {
        watchdog = true;
        QCoreApplication::exit(1);
    });
    dog.start(limit);
    QTimer::singleShot(0, &dog, firstTurn);
    QCoreApplication::exec();
    return !watchdog;
}

// The class names of the windows (menus, popups, dialogs) that show while it lives.
class ShownWindows final : public QObject {
public:
    ShownWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            names << QString::fromLatin1(watched->metaObject()->className());
        return false;
    }
};

}  // namespace testsupport
