#pragma once

#include <functional>
#include <memory>

class QObject;

namespace zvort {

/// Hands work to an object's thread for as long as the object lives.
///
/// Unlike a QPointer, a poster may be used from any thread, even while its owner is being
/// destroyed. Copies are cheap and share their state.
class Poster
{
public:
    Poster() = default;

    /// The owner must outlive this call. A null owner counts as gone.
    explicit Poster(QObject* owner);

    /// Queues the work and returns true, or drops it and returns false when the owner is gone.
    /// Queued work is dropped too when the owner goes before its turn, so it may use the owner.
    bool post(std::function<void()> work) const;

    /// As post(), but on the owner's own thread the work runs at once.
    bool dispatch(std::function<void()> work) const;

    bool isAlive() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace zvort
