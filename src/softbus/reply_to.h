#pragma once

#include "records/content.h"
#include "sdk/runtime/poster.h"

#include <memory>
#include <type_traits>

namespace SoftBus {

enum class Delivery {
    Auto,   ///< At once when the reply arrives on the owner's thread, else queued.
    Queued, ///< Never from inside the transport's call.
};

/// Makes a callback of any of the proxy's kinds that runs `handler(code, result)` on the owner's
/// thread, and only while the owner lives: the handler may capture it.
///
/// A handler that returns CobLifeState::Dead hears no further reply. The callback itself answers
/// Dead once the owner is gone.
template<typename Handler>
auto replyTo(QObject* owner, Handler handler, Delivery delivery = Delivery::Auto)
{
    struct State
    {
        Handler handler;
        CobLifeState life = CobLifeState::Alive; ///< Touched on the owner's thread only.
    };

    return
        [poster = zvort::Poster(owner), state = std::make_shared<State>(State{std::move(handler)}),
         delivery](int code, const auto& result) -> CobLifeState {
            const auto deliver = [state, code, result] {
                if (state->life == CobLifeState::Dead)
                    return;
                if constexpr (std::is_void_v<std::invoke_result_t<Handler&, int, decltype(result)>>)
                    state->handler(code, result);
                else
                    state->life = state->handler(code, result);
            };
            const bool taken =
                delivery == Delivery::Auto ? poster.dispatch(deliver) : poster.post(deliver);
            return taken ? CobLifeState::Alive : CobLifeState::Dead;
        };
}

} // namespace SoftBus
