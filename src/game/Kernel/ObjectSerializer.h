#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/UnreadableFiles.h"
#include "engine/core/reflection/Reflection.h"
#include "engine/core/reflection/Value.h"

namespace Kernel {

// Saves and loads any record (ENGINE_RECORD) under a name, as "<name>.save" in the persistent data folder,
// in the engine's binary record form (engine::BinaryRecord). Names that are not plain file names are
// refused, so no name reaches outside that folder.
class ObjectSerializer {
public:
    // The file of a name; nothing (logged) when the name is not a plain file name.
    static std::optional<std::string> GetSavePath(const std::string& name);

    // Replaces the file with the record. False (logged) when the name is refused, a field cannot be
    // stored, or the write fails; a failed write leaves the old file as it was. A file that could not be
    // loaded is first moved aside as "<name>.save.bad".
    template <class T> static bool Save(const std::string& name, const T& o) {
        static_assert(engine::EngineRecord<T>, "only records can be saved");
        auto path = GetSavePath(name);
        return path && Write(*path, engine::FieldTraits<T>::to(o));
    }

    // The record saved under the name, or a new T when there is none or it cannot be read as a T
    // (unreadable, corrupt, truncated, from another program or of another record type; logged).
    template <class T> static T Load(const std::string& name) {
        static_assert(engine::EngineRecord<T>, "only records can be loaded");
        auto path = GetSavePath(name);
        if (!path || engine::Files::isMissing(*path)) {
            return T{};
        }
        return ReadAs<T>(*path).value_or(T{});
    }

    // The record of type T in the file at `path`; nothing (logged) when it cannot be read as a T, and
    // the file is then remembered so that the next write sets it aside. So is a file that held fields
    // the record no longer has, while what it could use is read. Shared with the save manager.
    template <class T> static std::optional<T> ReadAs(const std::string& path) {
        std::vector<std::string> skipped;
        auto v = Read(path, T::staticType(), &skipped);
        if (!v) {
            engine::UnreadableFiles::remember(path);
            return std::nullopt;
        }
        T out{};
        if (!engine::FieldTraits<T>::from(*v, out)) {
            engine::Log::error("ObjectSerializer: " + path + ": the stored fields do not fit a " +
                               T::staticType().name() + "; a new one is used");
            engine::UnreadableFiles::remember(path);
            return std::nullopt;
        }
        engine::UnreadableFiles::loaded(path, skipped);
        return out;
    }

    // The untyped halves. Read gives nothing (logged) for a file that cannot be read or does not hold a
    // record of type `expected`; with `skipped`, the stored fields the record no longer has are named in
    // it.
    static bool Write(const std::string& path, const engine::Value& record);
    static std::optional<engine::Value> Read(const std::string& path, const engine::TypeInfo& expected,
                                             std::vector<std::string>* skipped = nullptr);
};

} // namespace Kernel
