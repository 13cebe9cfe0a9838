#pragma once

namespace Utils {

// Limits values to itself: by value, or in place through a pointer (the variable is changed).
template <typename T> class IClampable {
public:
    virtual ~IClampable() = default;

    virtual T ClampValue(T value) const = 0;
    virtual void ClampValue(T* value) const = 0;

protected:
    IClampable() = default;
    IClampable(const IClampable&) = default;
    IClampable& operator=(const IClampable&) = default;
};

} // namespace Utils
