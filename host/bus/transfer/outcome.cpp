#include "host/bus/transfer/outcome.h"

#include "host/bus/nats/handles.h"

namespace Bus {

Ending attempt(const std::function<void()>& work)
{
    try {
        work();
        return {};
    } catch (const Interruption& interruption) {
        return {interruption.outcome(), interruption.what()};
    } catch (const Nats::Error& error) {
        // NATS_ERR is a refusal by the server; the other statuses are about getting through to it.
        return {error.status() == NATS_ERR ? Outcome::Failed : Outcome::Unreachable, error.what()};
    }
}

} // namespace Bus
