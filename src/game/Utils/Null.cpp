/*
 * Compares addresses without dereferencing, so a dangling pointer counts as not null.
 */
#include "game/Utils/Null.h"

namespace Utils {

bool Null::Is(const void* obj) {
    return obj == nullptr;
}

bool Null::IsNot(const void* obj) {
    return obj != nullptr;
}

} // namespace Utils
