#pragma once

#include "manager/relvane_manager.h"

#include <optional>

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

    KRelvaneMgr* get() const { return m_manager ? &*m_manager : nullptr; }
    KRelvaneMgr* operator->() const { return get(); }

    /// Sets one item of the host's cloud configuration and has the manager load them all.
    void configure(qint64 item, const QJsonObject& values) const;

    /// Returns when all that is queued for the notice thread, the store and this thread has run,
    /// along with what one of them hands on to the next. For showing that something did not happen.
    void settle() const;

    /// Ends the manager's life early.
    void quit();
    /// Quits, then starts a manager anew on the same store and settings, as the host's next run
    /// would. It takes the place of the one before, so references to its parts stay good.
    void restart();

private:
    void start();

    /// Held in place rather than by pointer, for restart(); a const handle still lends it out.
    mutable std::optional<KRelvaneMgr> m_manager;
};

} // namespace Testing
