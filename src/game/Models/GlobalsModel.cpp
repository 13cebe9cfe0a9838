/*
 * Registers the two tuning values by name, without any save flag.
 */
#include "game/Models/GlobalsModel.h"

namespace Models {

void GlobalsModel::describe(engine::TypeBuilder<GlobalsModel>& t) {
    t.field("WinMul", &GlobalsModel::WinMul);
    t.field("InterstitialEnabled", &GlobalsModel::InterstitialEnabled);
}

} // namespace Models
