#pragma once

#include <type_traits>

/// The number under which an enumerator is stored or sent.
template<typename Enum>
constexpr auto toNumber(Enum value)
{
    return static_cast<std::underlying_type_t<Enum>>(value);
}
