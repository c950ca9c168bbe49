// The one Qt application object of a test program, made on first use
// (headless: the tests run with QT_QPA_PLATFORM=offscreen).
#pragma once

#include <QApplication>
#include <QMetaObject>

#include <utility>

namespace testsupport {

inline QApplication& QtApp()
{
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of static fixtures may outlive main.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Calls `call` in a later turn of the event loop, while `target` lives.
template <typename Call>
void Later(QObject* target, Call call)
{
    QMetaObject::invokeMethod(target, std::move(call), Qt::QueuedConnection);
}

}  // namespace testsupport
