#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/Value.h"
#include "game/Kernel/Console/ISelectorList.h"

namespace Kernel {

// A list of choices whose values are of one field-table type T, kept boxed (engine::Value) the way the
// console hands them back to a property. SelectorList<engine::Value> is the list of any values; an
// explicit conversion makes one holding copies of every pair:
//     auto any = static_cast<SelectorList<engine::Value>>(qualities);
template <class T> class SelectorList : public ISelectorList {
public:
    SelectorList() = default;

    template <class U>
    requires std::is_same_v<T, engine::Value> &&
        (!std::is_same_v<U, engine::Value>)explicit SelectorList(const SelectorList<U>& other)
        : _values(other.Entries()) {}

    void Add(std::string displayName, const T& value) {
        _values.emplace_back(std::move(displayName), box(value));
    }

    const std::vector<Entry>& Entries() const override { return _values; }
    auto begin() const { return _values.begin(); }
    auto end() const { return _values.end(); }
    size_t Count() const { return _values.size(); }
    // The display name of entry i (throws std::out_of_range past the end).
    const std::string& operator[](size_t i) const { return _values.at(i).first; }

private:
    static engine::Value box(const T& value) {
        if constexpr (std::is_same_v<T, engine::Value>) {
            return value;
        } else {
            return engine::FieldTraits<T>::to(value);
        }
    }

    std::vector<Entry> _values;
};

} // namespace Kernel
