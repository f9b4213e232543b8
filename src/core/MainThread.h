#pragma once

#include <QCoreApplication>
#include <QThread>

namespace brindlet {

// Whether this runs on the application's main thread; true before the application object exists
// (start-up code, and tools that have none).
inline bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace brindlet
