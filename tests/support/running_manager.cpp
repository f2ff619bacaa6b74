/*
 * Takes a real manager through construction, init, the handing over of the push service as a
 * number in a property, and initMgr, in that order. quit() undoes this, and start() then builds
 * the next manager in the same storage.
 */
#include "tests/support/running_manager.h"

#include "tests/support/fake_host.h"
#include "tests/support/wait.h"

namespace Testing {

RunningManager::RunningManager()
{
    start();
}

void RunningManager::start()
{
    host().timing.finished = false;
    m_manager.emplace(&host());
    m_manager->init();

    const KPushMsgManager* push = &host().push;
    m_manager->setProperty("pushMsgManager", reinterpret_cast<qint64>(push));
    m_manager->initMgr();
}

RunningManager::~RunningManager()
{
    quit();
}

void RunningManager::configure(qint64 item, const QJsonObject& values) const
{
    host().config.set(item, values);
    m_manager->onDelayInit();
}

void RunningManager::settle() const
{
    // The longest chain leads from a broadcast to the store, back, and once more to the store.
    constexpr int hops = 3;
    for (int hop = 0; hop < hops; ++hop) {
        QMetaObject::invokeMethod(
            KRelvaneMgr::softbussNotice(), [] {}, Qt::BlockingQueuedConnection);
        // Runs what the notice thread posted here, so that a store task it leads to is queued
        // before the synchronous one below.
        drainEvents();
        KRelvaneMgr::storage()->runTaskSync(KRelvane::StoreTask::GetSequenceRange, {});
        drainEvents();
    }
}

void RunningManager::quit()
{
    // Lets the destructor follow an explicit quit().
    if (!m_manager)
        return;
    QMetaObject::invokeMethod(&host(), "aboutToQuit");
    // Objects that gave themselves up on the quit signal go while the manager still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_manager.reset();
    drainEvents();
}

void RunningManager::restart()
{
    quit();
    start();
}

} // namespace Testing
