// The model reader: every input is read into each model the game saves, the way LoadMe reads a model
// file (reset, then overwritten). Whatever it reads must survive the trip through the writer: written,
// read again (with nothing to repair) and written again, the two texts are the same bytes. The writer leaves
// members at their zero value out, so the second read starts from the reset model with those members at zero;
// starting from the plain reset values would also count a reset value that is not zero (a session start of
// -1) as a change, which is how reloading is meant to behave.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEnvironment.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/JsonOverwrite.h"
#include "game/Kernel/Analysis/AnalyticsModel.h"
#include "game/Kernel/HyperModel.h"
#include "game/Kernel/JsonSerializer.h"
#include "game/Models/GameModel.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"

namespace {

struct Model {
    Kernel::HyperModel* asset = nullptr;
    // Run-time state the reader cannot restore but the writer writes; put back after every reset.
    std::function<void()> afterReset;
};

template <class T> T* shipped(std::string_view name) {
    T* asset = FuzzEnvironment::get().runtime().assets().load<T>(name);
    if (!asset) {
        FuzzEnvironment::fail("a shipped model does not load", name);
    }
    return asset;
}

// The shipped model assets; the inventory selects two shipped items, so its file holds objects.
std::vector<Model> makeModels() {
    auto* inventory = shipped<Models::InventoryModel>("Inventory");
    auto* ball = shipped<Models::ItemModel>("BallCherry");
    auto* trail = shipped<Models::ItemModel>("TrailFlame");
    auto select = [inventory, ball, trail] {
        inventory->SaveSelectItem(ball);
        inventory->SaveSelectItem(trail);
    };
    return {
        {shipped<Models::GameModel>("GameModel"), {}},
        {shipped<Kernel::Analysis::AnalyticsModel>("AnalyticsModel"), {}},
        {ball, {}},
        {inventory, select},
    };
}

void reset(const Model& model) {
    model.asset->Reset();
    if (model.afterReset) {
        model.afterReset();
    }
}

// The reset model with every member the writer leaves out at zero put to zero.
void resetToWrittenZeros(const Model& model) {
    reset(model);
    Kernel::JsonSerializer serializer;
    for (const Kernel::GetterMember& member : serializer.GetMembers(model.asset->typeInfo())) {
        if (!member.DefaultValue.isNull() && member.Field->set &&
            !member.Field->has(engine::FieldFlag::Property)) {
            member.Field->set(*model.asset, member.DefaultValue);
        }
    }
}

void roundTrip(const Model& model, std::string_view input) {
    reset(model);
    if (!engine::JsonOverwrite::overwrite(input, *model.asset, "fuzz input").read) {
        return;
    }
    const std::string written = Kernel::JsonSerializer().Serialize(*model.asset);
    resetToWrittenZeros(model);
    const engine::JsonOverwrite::Result reread =
        engine::JsonOverwrite::overwrite(written, *model.asset, "written model");
    if (!reread.read) {
        FuzzEnvironment::fail("the reader refuses what the writer wrote for " + model.asset->name(), written);
    }
    // A repair here would set every file the game saves aside at its next load.
    if (!reread.repaired.empty()) {
        FuzzEnvironment::fail("the reader repairs what the writer wrote for " + model.asset->name() + " ('" +
                                  reread.repaired.front() + "')",
                              written);
    }
    const std::string again = Kernel::JsonSerializer().Serialize(*model.asset);
    if (again != written) {
        FuzzEnvironment::fail("written, read and written again, " + model.asset->name() + " changed",
                              written + "\n" + again);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<Model> models = makeModels();
    const std::string_view input = FuzzEnvironment::text(data, size);
    for (const Model& model : models) {
        roundTrip(model, input);
    }
    return 0;
}
