#pragma once

namespace Utils {

// Limits values to itself. A modifiable variable binds to the in-place overload; constants and
// temporaries get the limited value back.
template <typename T> class IClampable {
public:
    virtual ~IClampable() = default;

    virtual T ClampValue(const T& value) const = 0;
    virtual void ClampValue(T& value) const = 0;

protected:
    IClampable() = default;
    IClampable(const IClampable&) = default;
    IClampable& operator=(const IClampable&) = default;
};

} // namespace Utils
