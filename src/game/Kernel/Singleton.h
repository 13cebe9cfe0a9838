#pragma once

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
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
        if (!m_Instance) {
            engine::Runtime& rt = engine::Runtime::current();
            T* found = rt.find<T>();
            if (!found) {
                engine::SceneObject* object = rt.createObject(T::staticType().name() + " (Singleton)");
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
    static void registerForget() { SingletonRegistry::add(&Singleton::forgetUnlocked); }
    static void forgetUnlocked() { Init(); }

    static inline std::recursive_mutex m_Lock;
    static inline engine::Handle<T> m_Instance;
};

} // namespace Kernel
