// fuzz_seeds OUT_DIR: writes the seed inputs of the model reader and the save store, made by the game's
// own writers: OUT_DIR/models holds model files of the shipped models (at their reset values, then with
// each persisted field set to edge values), OUT_DIR/saves binary saves of the save-game records and of
// the all-kinds record, OUT_DIR/recordings input recordings written by the recording's writer, and
// OUT_DIR/gltf glTF files (the tests' skinned bar) whose JSON nests up to the limit and far past it. The
// scene loader's seeds are the shipped scenes and templates themselves.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FuzzEnvironment.h"
#include "FuzzSave.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/JsonReader.h"
#include "engine/input/InputRecording.h"
#include "game/Kernel/HyperModel.h"
#include "game/Kernel/JsonSerializer.h"
#include "game/Kernel/ObjectSerializer.h"
#include "game/Kernel/SaveData.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "support/GlbFile.h"

namespace {

using engine::FieldKind;
using engine::Value;

// Values at the edges of each kind the model reader restores.
std::vector<Value> edgeValues(FieldKind kind) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    switch (kind) {
    case FieldKind::Bool:
        // False is the zero value, which the JSON writer leaves out of a file, so only true would
        // show up as a member.
        return {Value(true)};
    case FieldKind::Int32:
        return {Value(int32_t{-1}), Value(int32_t{123456}), Value(std::numeric_limits<int32_t>::max()),
                Value(std::numeric_limits<int32_t>::min())};
    case FieldKind::Int64:
        // The largest value, 2^63 - 1, has no exact double: a reader that went through one would
        // end up at 2^63, outside the type.
        return {Value(int64_t{-1}), Value(int64_t{637500000000000000}),
                Value(std::numeric_limits<int64_t>::max()), Value(std::numeric_limits<int64_t>::min())};
    case FieldKind::UInt64:
        return {Value(uint64_t{1}), Value(std::numeric_limits<uint64_t>::max())};
    case FieldKind::Float:
        // 16777216 is 2^24, past which a float no longer holds every integer. NaN and infinity
        // have no JSON number form, so they exercise whatever the writer puts in its place.
        return {Value(0.1f),
                Value(1e-5f),
                Value(16777216.0f),
                Value(std::numeric_limits<float>::max()),
                Value(std::numeric_limits<float>::quiet_NaN()),
                Value(-std::numeric_limits<float>::infinity())};
    case FieldKind::Double:
        // The second value needs all 17 of its digits to read back as the same double; the third
        // is the smallest positive one.
        return {Value(0.1),
                Value(1.2345678901234568e20),
                Value(std::numeric_limits<double>::denorm_min()),
                Value(std::numeric_limits<double>::quiet_NaN()),
                Value(inf),
                Value(-inf)};
    default:
        // A field of any other kind gets no file of its own and appears only as the reset model
        // has it.
        return {};
    }
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    if (!engine::Files::writeAtomic(path, bytes)) {
        FuzzEnvironment::fail("cannot write a seed", path.string());
    }
}

// The model's file at its reset values, then once per persisted field and edge value.
int writeModelSeeds(Kernel::HyperModel& model, const std::filesystem::path& folder) {
    // Both the number in the next file's name and the count returned: GameModel gives
    // GameModel-0.save for the reset values, then GameModel-1.save and so on.
    int written = 0;
    auto save = [&] {
        write(folder / (model.name() + "-" + std::to_string(written++) + ".save"),
              Kernel::JsonSerializer().Serialize(model));
    };
    model.Reset();
    save();
    for (const engine::FieldInfo* field : model.typeInfo().allFields()) {
        // Without a setter an edge value could not be put in, and a field not marked SaveMe is not
        // persisted.
        if (!field->has(engine::FieldFlag::SaveMe) || !field->set) {
            continue;
        }
        for (const Value& value : edgeValues(field->kind)) {
            // Each file differs from the reset model in one field only; without this reset,
            // earlier edge values would pile up in later files.
            model.Reset();
            field->set(model, value);
            save();
        }
    }
    // The model is an asset main keeps using, so it must not stay at the last edge value.
    model.Reset();
    return written;
}

// Builds each record in memory under its file's name, then writes them all in one loop; a record
// added to the list is written and counted without further changes.
int writeSaveSeeds(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, Value>> records;
    Kernel::SaveData fresh;
    records.emplace_back("SaveData-fresh", fresh.ToValue());
    Kernel::SaveData played;
    played.startDate = "637500000000000000";
    played.lastLaunchDate = "637512345678901234";
    played.level = 42;
    played.coins = std::numeric_limits<int32_t>::max();
    // An empty entry, and one whose last character takes three bytes, so its length in bytes is
    // not its length in characters.
    played.guns = {"Pistol", "", "Laser \xE2\x9A\xA1"};
    records.emplace_back("SaveData-played", played.ToValue());
    Kernel::SaveDataBase base;
    base.startDate = "1";
    records.emplace_back("SaveDataBase", base.ToValue());
    FuzzSave all;
    all.flag = true;
    all.count = -7;
    all.big = std::numeric_limits<int64_t>::min();
    all.huge = std::numeric_limits<uint64_t>::max();
    // NaN never equals itself, and the -0.0 below equals 0.0 though its bits differ. Both are
    // usable seeds because the save store's harness compares encoded bytes, not records.
    all.f = std::numeric_limits<float>::quiet_NaN();
    all.d = -0.0;
    all.text = "text";
    all.tier = FuzzTier::High;
    all.v2 = {1.0f, -2.0f};
    all.v3 = {0.5f, 1e-30f, 3.0f};
    all.color = {1.0f, 0.5f, 0.25f, 1.0f};
    all.names = {"a", "bc"};
    all.tally = {{"x", 1}, {"y", -1}};
    all.byLevel[3] = FuzzSaveInner{"three", 3, {0.25f}};
    all.inner = FuzzSaveInner{"inner", 1, {1.0f, 2.0f}};
    // The first element has no samples, which puts an empty list inside a list of records.
    all.inners = {FuzzSaveInner{"first", 1, {}}, FuzzSaveInner{"second", 2, {-1.0f}}};
    records.emplace_back("FuzzSave", engine::FieldTraits<FuzzSave>::to(all));
    // The same record with every collection and text empty and every number zero.
    records.emplace_back("FuzzSave-empty", engine::FieldTraits<FuzzSave>::to(FuzzSave{}));
    for (const auto& [name, record] : records) {
        if (!Kernel::ObjectSerializer::Write((folder / (name + ".save")).string(), record)) {
            FuzzEnvironment::fail("cannot write a save seed", name);
        }
    }
    return static_cast<int>(records.size());
}

// A recording with every kind of line and numbers at awkward values, and the smallest one.
int writeRecordingSeeds(const std::filesystem::path& folder) {
    using engine::InputEventKind;
    engine::InputRecording full;
    // Does not fit a signed 64-bit integer.
    full.seed = std::numeric_limits<uint64_t>::max();
    full.level = "Level 12";
    full.screen = {1179.0f, 2556.0f};
    full.insets = {0.0f, 141.5f, 0.0f, 102.0f};
    full.clockTicks = 639'000'000'000'000'000;
    full.steps = {{1, 1.0 / 60.0}, {2, 0.008333333333333333}, {7, 0.0}, {8, 10.0}};
    // Two events share the number 2, 5 has no entry in the steps, and 9 lies past the last step,
    // 8. The key name holds a space, and -0.0 must keep its sign.
    full.events = {{2, {InputEventKind::PointerDown, {-0.0f, 1e-7f}, {}}},
                   {2, {InputEventKind::PointerMove, {1000000.0f, -1000000.0f}, {}}},
                   {5, {InputEventKind::PointerUp, {0.1f, 1.0f / 3.0f}, {}}},
                   {7, {InputEventKind::KeyDown, {}, "Left Shift"}},
                   {9, {InputEventKind::KeyUp, {}, "Left Shift"}}};
    full.frames = 100'000'000;
    write(folder / "full.rec", full.write());
    write(folder / "bare.rec", engine::InputRecording{}.write());
    // Must match the number of files written above, as main prints it.
    return 2;
}

// A valid model whose extras nest to the depth JSON may have, and one far deeper (the parser recurses
// per level, so this once overflowed the stack), each as a .gltf and inside a .glb.
int writeGltfSeeds(const std::filesystem::path& folder) {
    using testing_support::GlbFile;
    const testing_support::SkinnedBar bar;
    int written = 0;
    for (const size_t depth : {size_t{engine::JsonReader::kMaxDepth - 1}, size_t{20000}}) {
        const std::string extras = std::string(depth, '[') + std::string(depth, ']');
        const std::string name = "nested-" + std::to_string(depth);
        write(folder / (name + ".gltf"), GlbFile::withExtras(bar.file.gltf(), extras));
        write(folder / (name + ".glb"),
              GlbFile::pack(GlbFile::withExtras(bar.file.glbJson(), extras), bar.file.bin));
        written += 2;
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "models");
    std::filesystem::create_directories(out / "saves");
    std::filesystem::create_directories(out / "recordings");
    std::filesystem::create_directories(out / "gltf");
    engine::Assets& assets = FuzzEnvironment::get().runtime().assets();

    // The inventory's file holds its selection: one seed with a selection of each type.
    auto* inventory = assets.load<Models::InventoryModel>("Inventory");
    auto* ball = assets.load<Models::ItemModel>("BallCherry");
    auto* trail = assets.load<Models::ItemModel>("TrailFlame");
    if (!inventory || !ball || !trail) {
        FuzzEnvironment::fail("the shipped inventory does not load", "Inventory, BallCherry, TrailFlame");
    }
    int models = 0;
    for (const char* name : {"GameModel", "AnalyticsModel", "BallCherry", "Inventory"}) {
        auto* model = dynamic_cast<Kernel::HyperModel*>(assets.load(name));
        if (!model) {
            FuzzEnvironment::fail("a shipped model does not load", name);
        }
        models += writeModelSeeds(*model, out / "models");
    }
    inventory->SaveSelectItem(ball);
    inventory->SaveSelectItem(trail);
    write(out / "models" / "Inventory-selected.save", Kernel::JsonSerializer().Serialize(*inventory));
    ++models;

    const int saves = writeSaveSeeds(out / "saves");
    const int recordings = writeRecordingSeeds(out / "recordings");
    const int gltf = writeGltfSeeds(out / "gltf");
    std::printf("fuzz_seeds: %d model files, %d saves, %d recordings, %d glTF files in %s\n", models, saves,
                recordings, gltf, out.string().c_str());
    return 0;
}
