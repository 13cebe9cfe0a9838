#pragma once

#include <memory>
#include <vector>

namespace engine {

// Data attached to one member of a type's table (a field, a property or an operation): the debug
// console's mark, for instance. Tools read it back by its type; the table itself never interprets it.
class MemberAttribute {
public:
    virtual ~MemberAttribute() = default;

protected:
    MemberAttribute() = default;
    MemberAttribute(const MemberAttribute&) = default;
    MemberAttribute& operator=(const MemberAttribute&) = default;
};

// The attributes of one member, in the order they were attached. Shared, because a table lives for the
// whole run and whoever reads an attribute may keep it.
using MemberAttributes = std::vector<std::shared_ptr<const MemberAttribute>>;

// The first attribute of type A (or derived from it), or null.
template <class A> const A* findAttribute(const MemberAttributes& attributes) {
    for (const auto& a : attributes) {
        if (auto* found = dynamic_cast<const A*>(a.get())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
