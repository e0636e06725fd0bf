/*
 * Queues tasks on the application object, testing one shared running flag at posting and again at
 * execution.
 */
#include "app/main_thread_poster.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

namespace orilo::app {

void QtMainThreadPoster::post(Closure task) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !running_->load())
        return;
    // Copies of the lambda share one task instead of copying it.
    auto shared = std::make_shared<Closure>(std::move(task));
    QMetaObject::invokeMethod(
        application,
        [shared, running = running_] {
            if (running->load())
                (*shared)();
        },
        Qt::QueuedConnection);
}

}  // namespace orilo::app
