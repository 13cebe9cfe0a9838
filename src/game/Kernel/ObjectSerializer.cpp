/*
 * Turns records into binary files and back. A name becomes a path in GetSavePath, Write encodes a
 * Value and replaces the file, and Read decodes the bytes against an expected type into a Value
 * again. Failures come back through the return value, not as exceptions thrown here. Read does not
 * remember a bad file; ReadAs does that, and setAside in Write acts on it at the next save.
 */
#include "game/Kernel/ObjectSerializer.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/BinaryRecord.h"

namespace Kernel {

std::optional<std::string> ObjectSerializer::GetSavePath(const std::string& name) {
    if (!engine::Files::isSafeFileName(name)) {
        engine::Log::error("ObjectSerializer: '" + name + "' is not a plain file name; refused");
        return std::nullopt;
    }
    return engine::Files::join(engine::Files::persistentDataPath(), name + ".save");
}

bool ObjectSerializer::Write(const std::string& path, const engine::Value& record) {
    const auto* r = record.tryAs<engine::RecordValue>();
    // This text stands when the Value holds no record; otherwise encode gets the string for its
    // own reason.
    std::string error = "not a record";
    std::optional<std::string> bytes = r ? engine::BinaryRecord::encode(*r, error) : std::nullopt;
    if (!bytes) {
        engine::Log::error("ObjectSerializer: " + path + " was not written: " + error);
        return false;
    }
    // Comes after encoding, so a record that cannot be stored leaves the old file where it is, and
    // before writeAtomic, which would replace the file that has to be kept.
    if (!engine::UnreadableFiles::setAside(path)) {
        return false;
    }
    return engine::Files::writeAtomic(path, *bytes);
}

std::optional<engine::Value> ObjectSerializer::Read(const std::string& path, const engine::TypeInfo& expected,
                                                    std::vector<std::string>* skipped) {
    std::string error;
    auto bytes = engine::Files::readText(path, engine::FileKind::Save, error);
    if (!bytes) {
        engine::Log::error("ObjectSerializer: cannot read " + path + " (" + error + "); a new " +
                           expected.name() + " is used");
        return std::nullopt;
    }
    auto record = engine::BinaryRecord::decode(*bytes, expected, error, skipped);
    if (!record) {
        engine::Log::error("ObjectSerializer: " + path + ": " + error + "; a new " + expected.name() +
                           " is used");
        return std::nullopt;
    }
    return engine::Value(std::move(*record));
}

} // namespace Kernel
