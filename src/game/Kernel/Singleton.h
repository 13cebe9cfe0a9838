#pragma once

#include <mutex>
#include <string>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Kernel/SingletonRegistry.h"

namespace Kernel {

// Component base giving one live instance per type: the instance placed in a loaded scene, or one created
// on demand on an object named "<type name> (Singleton)" that is kept alive across scene loads.
// The base adds no field-table entry of its own: a derived type declares ENGINE_TYPE(T, Singleton<T>).
template <class T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard guard(m_Lock);
        registerForget();
        // The handle reads empty once the known instance is destroyed: look again then.
        if (!m_Instance) {
            engine::Runtime& rt = engine::Runtime::current();
            T* found = rt.find<T>();
            if (!found) {
                engine::SceneObject* object = rt.createObject(T::staticType().name() + " (Singleton)");
                // A T whose OnCreate asks for Instance() finds itself here (the lock is recursive).
                found = object->addComponent<T>();
                rt.keepAlive(object);
            }
            m_Instance = engine::Handle<T>(found);
        }
        return m_Instance.get();
    }

    // Forgets the known instance; start-up runs it for every singleton type before the boot scene loads.
    static void Init() {
        std::lock_guard guard(m_Lock);
        m_Instance = engine::Handle<T>();
    }

protected:
    Singleton() { registerForget(); }

private:
    // Once per type: a type nobody has used has nothing to forget.
    static void registerForget() {
        static const bool registered = (SingletonRegistry::add(&Singleton::Init), true);
        (void)registered;
    }

    static inline std::recursive_mutex m_Lock;
    static inline engine::Handle<T> m_Instance;
};

} // namespace Kernel
