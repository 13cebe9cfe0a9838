// The binary save store: every input is a save file, read the way the save manager reads one
// (ObjectSerializer::ReadAs from the persistent data folder) as each save-game record, and decoded
// directly as a record holding every kind a save may store. Whatever reads must write, and what it
// writes must read back and write again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzEnvironment.h"
#include "FuzzSave.h"
#include "engine/core/data/BinaryRecord.h"
#include "engine/core/data/Files.h"
#include "game/Kernel/ObjectSerializer.h"
#include "game/Kernel/SaveData.h"
#include "game/Kernel/SaveDataBase.h"

namespace {

template <class T> std::string encodeOrFail(const T& record, std::string_view what) {
    std::string error;
    const engine::Value value = engine::FieldTraits<T>::to(record);
    std::optional<std::string> bytes = engine::BinaryRecord::encode(value.as<engine::RecordValue>(), error);
    if (!bytes) {
        FuzzEnvironment::fail(std::string(what) + " read but does not write", error);
    }
    return *bytes;
}

template <class T> std::optional<T> decodeAs(std::string_view bytes) {
    std::string error;
    std::optional<engine::RecordValue> fields = engine::BinaryRecord::decode(bytes, T::staticType(), error);
    T out{};
    if (!fields || !engine::FieldTraits<T>::from(engine::Value(std::move(*fields)), out)) {
        return std::nullopt;
    }
    return out;
}

// A record that was read: written, read back and written again, the bytes are the same.
template <class T> void roundTrip(const T& record) {
    const std::string name = T::staticType().name();
    const std::string written = encodeOrFail(record, name);
    std::optional<T> reread = decodeAs<T>(written);
    if (!reread) {
        FuzzEnvironment::fail("the reader refuses what the writer wrote for a " + name, written);
    }
    if (encodeOrFail(*reread, name) != written) {
        FuzzEnvironment::fail("written, read and written again, a " + name + " changed", written);
    }
}

std::string saveFile(std::string_view bytes) {
    const std::string path = engine::Files::join(FuzzEnvironment::get().dataFolder(), "fuzz.save");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        FuzzEnvironment::fail("cannot write the input to", path);
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = FuzzEnvironment::text(data, size);
    const std::string path = saveFile(input);
    if (auto save = Kernel::ObjectSerializer::ReadAs<Kernel::SaveData>(path)) {
        roundTrip(*save);
    }
    if (auto base = Kernel::ObjectSerializer::ReadAs<Kernel::SaveDataBase>(path)) {
        roundTrip(*base);
    }
    if (auto all = decodeAs<FuzzSave>(input)) {
        roundTrip(*all);
    }
    return 0;
}
