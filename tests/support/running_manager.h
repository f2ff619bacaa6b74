#pragma once

#include "manager/relvane_manager.h"

#include <memory>

namespace Testing {

/// A real manager, created and initialised as by the export. Its destructor sends the application's
/// quit signal and then deletes the manager, so declare it after whatever the manager has to
/// outlive.
///
/// The host's start-up never finishes here: the cloud configuration loads only when the test asks.
class RunningManager
{
public:
    RunningManager();
    ~RunningManager();

    KRelvaneMgr* get() const { return m_manager.get(); }
    KRelvaneMgr* operator->() const { return get(); }

    /// Sets one item of the host's cloud configuration and has the manager load them all.
    void configure(qint64 item, const QJsonObject& values) const;

    /// Returns when all that is queued for the notice thread, the store and this thread has run,
    /// along with what one of them hands on to the next. For showing that something did not happen.
    void settle() const;

    /// Ends the manager's life early.
    void quit();

private:
    std::unique_ptr<KRelvaneMgr> m_manager;
};

} // namespace Testing
