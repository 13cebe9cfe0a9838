#pragma once

namespace Utils {

// A span of values that can be tested and drawn from.
template <typename T> class IRange {
public:
    virtual ~IRange() = default;

    virtual bool IsInRange(T value) const = 0;
    virtual T Random() const = 0;

protected:
    IRange() = default;
    IRange(const IRange&) = default;
    IRange& operator=(const IRange&) = default;
};

} // namespace Utils
