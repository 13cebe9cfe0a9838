#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// The bits of one trivially copyable value read as another type of the same size (std::bit_cast, which
// not every standard library we build with has yet).
template <class To, class From> To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bitCast needs types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace engine
