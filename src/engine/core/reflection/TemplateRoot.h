#pragma once

#include "engine/core/reflection/MemberAttribute.h"

namespace engine {

class TypeInfo;

// Attached to a field naming an object template: the template's root object must carry a component of
// `type()` (or derived from it). Scene and template files refuse a name whose template does not,
// naming the field:
//     t.field("bulletPrefab", &Gun::bulletPrefab).attach(TemplateRoot::with<Bullet>());
// An empty name passes (whether the field must be set is the type's own rule).
class TemplateRoot : public MemberAttribute {
public:
    explicit TemplateRoot(const TypeInfo& type) : type_(&type) {}
    template <class C> static TemplateRoot with() { return TemplateRoot(C::staticType()); }

    const TypeInfo& type() const { return *type_; }

private:
    const TypeInfo* type_;
};

} // namespace engine
