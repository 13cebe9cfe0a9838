/*
 * Numbers objects in construction order and ties each to an anchor, which the destructor clears so
 * that surviving handles read empty.
 */
#include "engine/core/objects/Object.h"

#include "engine/core/reflection/Reflection.h"

namespace engine {

namespace {
int32_t nextInstanceId = 1;
}

Object::Object() : id_(nextInstanceId++), anchor_(std::make_shared<Anchor>()) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

const TypeInfo& Object::staticType() {
    return TypeInfo::of<Object>("Object");
}

} // namespace engine
