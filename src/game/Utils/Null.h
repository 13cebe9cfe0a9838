#pragma once

namespace Utils {

// Reference tests only: whether an object is alive or valid is not asked.
class Null {
public:
    static bool Is(const void* obj);
    static bool IsNot(const void* obj);
};

} // namespace Utils
