#include "game/Kernel/HyperModel.h"

#include <cstdint>
#include <random>

#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/SaveMeEx.h"

namespace Kernel {

void HyperModel::GenerateId() {
    // Not the game's shared generator: tools making ids must not shift a seeded run.
    static std::mt19937_64 generator{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                     std::random_device{}()};
    uint64_t high = generator();
    uint64_t low = generator();
    high = (high & ~0xF000ull) | 0x4000ull;               // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (int nibble = 0; nibble < 32; ++nibble) {
        if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20) {
            id += '-';
        }
        const uint64_t word = nibble < 16 ? high : low;
        id += kHex[(word >> (60 - 4 * (nibble % 16))) & 0xF];
    }
    Id = std::move(id);
}

void HyperModel::SaveMeFromEditor() {
    if (auto path = SaveMeEx::GetSavePath(*this)) {
        engine::Log::info("Saving scriptable object to " + *path);
        SaveMeEx::SaveMe(*this);
    }
}

void HyperModel::LoadMeFromEditor() {
    if (auto path = SaveMeEx::GetSavePath(*this)) {
        engine::Log::info("Loading scriptable object from " + *path);
        SaveMeEx::LoadMe(*this);
    }
}

ENGINE_DEFINE_TYPE(HyperModel)

void HyperModel::describe(engine::TypeBuilder<HyperModel>& t) {
    // Made by "Generate Id", never written from data or the console.
    t.field("Id", &HyperModel::Id, engine::FieldFlag::ReadOnly);
    t.operation("Generate Id", &HyperModel::GenerateId);
    // Reset is virtual: every model's own Reset runs.
    t.operation("Reset", &HyperModel::Reset);
    t.operation("Save Me", &HyperModel::SaveMeFromEditor);
    t.operation("Load Me", &HyperModel::LoadMeFromEditor);
}

} // namespace Kernel
