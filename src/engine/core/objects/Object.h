#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class TypeInfo;
class Object;

// Shared by an object and every weak handle to it; cleared when the object is destroyed.
struct Anchor {
    Object* target = nullptr;
};

// Base of every engine object (scene objects, components, assets): an instance id, a name,
// and a lifetime that weak handles can observe.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t instanceId() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // False once the object has been destroyed (weak handles read empty from then on).
    bool alive() const { return anchor_->target != nullptr; }
    // True from the moment destruction was requested until it takes effect at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    virtual const TypeInfo& typeInfo() const = 0;
    static const TypeInfo& staticType();
    using BaseType = Object;
    // Hook for layers to add traits to a type's table (components record their callbacks).
    template <class T> static void fillTypeTraits(TypeInfo&) {}

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

protected:
    // Called by the runtime when destruction takes effect.
    void markDestroyed() { anchor_->target = nullptr; }
    void markDestroyPending() { destroyPending_ = true; }

private:
    friend class Runtime;
    int32_t id_;
    bool destroyPending_ = false;
    std::string name_;
    std::shared_ptr<Anchor> anchor_;
};

} // namespace engine
