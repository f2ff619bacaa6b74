#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <functional>

namespace KUtils {

/// A thread of the module's own, which runs its work one piece after another in the order given.
/// Made static, it waits as the module goes for the piece that runs, whose code goes with it.
class SerialPool : public QThreadPool
{
public:
    SerialPool() { setMaxThreadCount(1); }
};

/// Runs `work` on the pool and hands its result to `done` on the GUI thread, unless `receiver` is
/// gone by then. Called on the GUI thread.
template<typename Result>
void runInBackground(QThreadPool& pool, QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done)
{
    pool.start([guard = QPointer<QObject>(receiver), work = std::move(work),
                done = std::move(done)]() mutable {
        Result result = work();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [guard, done = std::move(done), result = std::move(result)] {
                    if (guard)
                        done(result);
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace KUtils
