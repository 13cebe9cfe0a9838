/*
 * Describes the two tuning values to the reflection system.
 */
#include "game/Models/GlobalsModel.h"

#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Models {

ENGINE_DEFINE_TYPE(GlobalsModel)

void GlobalsModel::describe(engine::TypeBuilder<GlobalsModel>& t) {
    // WinMul carries a check against negative values, bounded by the engine's limit for factors;
    // the plain switch below has none.
    t.field("WinMul", &GlobalsModel::WinMul)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::factor));
    t.field("InterstitialEnabled", &GlobalsModel::InterstitialEnabled);
}

} // namespace Models
