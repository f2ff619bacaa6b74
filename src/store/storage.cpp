/*
 * Runs the signed-in user's database tasks on one worker thread. postTask() queues a task and
 * returns, runTaskSync() waits for its result, and both get the worker from worker(), which makes
 * it on demand. stopWorkerThread() queues the end behind the accepted tasks, and
 * onWorkerThreadFinish() then releases the worker so that a later request can make a new one.
 */
#include "store/storage.h"

#include "sdk/app/cloud_service.h"
#include "utils/host.h"

#include <QDir>

#include <algorithm>
#include <future>

namespace KRelvane {

namespace {

/// Empty when nobody has a data folder.
QString databasePath()
{
    const QString folder = KUtils::getUserDataDir();
    return folder.isEmpty() ? QString() : folder + QDir::separator() + "relvane.db";
}

} // namespace

KStorage::KStorage()
{
    qRegisterMetaType<StoreTask>();
    m_thread.setObjectName("relvane-store");
    if (const KCloudSvrProxy* cloud = KUtils::cloudService())
        connect(cloud, &KCloudSvrProxy::loginStatusChanged, this, &KStorage::onLoginStatusChanged);
    connect(&m_thread, &QThread::started, this, &KStorage::onWorkerThreadStarted);
    // Emitted on the worker thread, so the slot runs later on this object's thread. Until then
    // m_stopping stays set and requests are refused.
    connect(&m_thread, &QThread::finished, this, &KStorage::onWorkerThreadFinish);
}

KStorage::~KStorage()
{
    stopWorkerThread();
}

int KStorage::postTask(StoreTask type, const QVariantMap& params, QObject* receiver,
                       const QString& slot)
{
    const std::lock_guard lock(m_mutex);
    if (!worker())
        return 0;
    const int id = ++m_lastTaskId;
    // Entered before the task is sent, because onTaskFinish() finds the callback by this id.
    if (const ReceiverSlot callback{receiver, slot}; callback.isSet())
        m_callbacks.insert(id, callback);
    // Sent under the lock, so that stopWorkerThread() cannot slip its quit in ahead of a task
    // whose id is returned.
    emit sigWorkerRunTask(id, type, params);
    return id;
}

QVariantMap KStorage::runTaskSync(StoreTask type, const QVariantMap& params)
{
    std::unique_lock lock(m_mutex);
    KStorageWorker* const runner = worker();
    if (!runner)
        return {};

    // Qt's blocking call cannot be queued under the lock and then waited for outside it.
    const auto task = std::make_shared<std::packaged_task<QVariantMap()>>(
        [=, id = ++m_lastTaskId] { return runner->runTask(id, type, params); });
    std::future<QVariantMap> result = task->get_future();
    // A task that waited here for another queued task would block the only thread able to run it,
    // so it runs that one directly.
    const bool onWorkerThread = QThread::currentThread() == &m_thread;
    if (!onWorkerThread)
        QMetaObject::invokeMethod(
            runner, [task] { (*task)(); }, Qt::QueuedConnection);
    // The worker needs this mutex to publish the stored ids, so waiting with it held would
    // deadlock.
    lock.unlock();

    if (onWorkerThread)
        (*task)();
    return result.get();
}

bool KStorage::hasMsg(qint64 msgId)
{
    std::unique_lock lock(m_mutex);
    if (!worker())
        return false;
    // A stopping or released worker also ends the wait; without the ids the answer is then false.
    m_storedMsgIdsRead.wait(lock, [this] { return m_storedMsgIds || !m_worker || m_stopping; });
    return m_storedMsgIds && std::ranges::binary_search(*m_storedMsgIds, msgId);
}

void KStorage::onTaskFinish(int id, const QVariantMap& result)
{
    std::unique_lock lock(m_mutex);
    const ReceiverSlot callback = m_callbacks.take(id);
    // The slot may run directly and post another task, which would lock this mutex again.
    lock.unlock();
    callback.invoke(Q_ARG(int, id), Q_ARG(QVariantMap, result));
}

void KStorage::onLoginStatusChanged()
{
    // By the time a sign-out is heard of, the next user may already be signed in, and another
    // thread may be starting that user's worker.
    const QString wantedPath = KUtils::isLogin() ? databasePath() : QString();
    std::unique_lock lock(m_mutex);
    // After a sign-out the wanted path is empty, so a live worker is always stale. If the next
    // user's worker already runs, the paths match and it is kept.
    const bool isStale = m_worker && m_databasePath != wantedPath;
    lock.unlock();
    if (isStale)
        stopWorkerThread();
}

void KStorage::onWorkerThreadStarted()
{
    emit sigWorkerStarted();
}

void KStorage::onWorkerThreadFinish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_worker.reset();
        m_storedMsgIds.reset();
        m_stopping = false;
    }
    m_storedMsgIdsRead.notify_all();
    emit sigWorkerFinish();
}

KStorageWorker* KStorage::worker()
{
    // While the old worker is stopping there is no replacement, since both would share m_thread.
    if (m_worker)
        return m_stopping ? nullptr : m_worker.get();
    m_databasePath = databasePath();
    if (m_databasePath.isEmpty())
        return nullptr;

    m_worker = std::make_unique<KStorageWorker>(m_databasePath, KUtils::getUserId());
    connect(m_worker.get(), &KStorageWorker::taskFinish, this, &KStorage::onTaskFinish,
            Qt::QueuedConnection);
    connect(this, &KStorage::sigWorkerRunTask, m_worker.get(), &KStorageWorker::runTask,
            Qt::QueuedConnection);
    m_worker->moveToThread(&m_thread);
    // Ahead of every task.
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, runner = m_worker.get()] {
            // Read without the lock, so tasks can be posted meanwhile.
            std::vector<qint64> ids = runner->storedMsgIds();
            {
                const std::lock_guard lock(m_mutex);
                m_storedMsgIds = std::move(ids);
            }
            m_storedMsgIdsRead.notify_all();
        },
        Qt::QueuedConnection);
    m_thread.start();
    return m_worker.get();
}

void KStorage::stopWorkerThread()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_worker || m_stopping)
            return;
        m_stopping = true;
        m_storedMsgIdsRead.notify_all();
        // Queued behind every accepted task, and none is accepted from here on.
        QMetaObject::invokeMethod(
            m_worker.get(), [this] { m_thread.quit(); }, Qt::QueuedConnection);
    }
    // Waits outside the lock, which the worker may still need to publish its ids.
    m_thread.wait();
}

} // namespace KRelvane
