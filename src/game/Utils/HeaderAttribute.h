#pragma once

#include <string>

#include "engine/core/reflection/MemberAttribute.h"

namespace Utils {

// A heading that groups the fields following it in a type's table, for tools that list fields (the
// editor-style inspectors). Attached to the first field of each group:
//     t.field("Controller", &ShopTabViewBase::Controller).attach(HeaderAttribute("Core"));
// The game itself never reads it.
class HeaderAttribute : public engine::MemberAttribute {
public:
    explicit HeaderAttribute(std::string header);

    const std::string& Header() const { return header_; }

private:
    std::string header_;
};

} // namespace Utils
