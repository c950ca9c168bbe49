// A call queued to the thread of `receiver`, run there by its event loop.
//
// Qt's libraries are not built with ThreadSanitizer, so it cannot see the
// locks under which Qt hands the call over: Qt allocates the call in this
// thread and runs and frees it in the other. Under ThreadSanitizer this
// thread's accesses inside Qt's queuing are left out of its checks; what the
// call itself does on either side stays checked. Elsewhere it is the plain
// queued invokeMethod.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace platform {

template <typename F>
void QueueCall(QObject* receiver, F&& call)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
#endif
    QMetaObject::invokeMethod(receiver, std::forward<F>(call), Qt::QueuedConnection);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

}  // namespace platform
