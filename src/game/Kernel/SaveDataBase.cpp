/*
 * Registers the two shared dates as fields and packs them into a Value.
 */
#include "game/Kernel/SaveDataBase.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

// The traits are those of SaveDataBase, so fields added by a derived record are not included here.
engine::Value SaveDataBase::ToValue() const {
    return engine::FieldTraits<SaveDataBase>::to(*this);
}

ENGINE_DEFINE_RECORD(SaveDataBase)

void SaveDataBase::describe(engine::TypeBuilder<SaveDataBase>& t) {
    t.field("startDate", &SaveDataBase::startDate).field("lastLaunchDate", &SaveDataBase::lastLaunchDate);
}

} // namespace Kernel
