/*
 * Registers level, coins and guns as the record's fields and packs a SaveData into a Value under
 * its own type.
 */
#include "game/Kernel/SaveData.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

engine::Value SaveData::ToValue() const {
    return engine::FieldTraits<SaveData>::to(*this);
}

ENGINE_DEFINE_RECORD(SaveData)

void SaveData::describe(engine::TypeBuilder<SaveData>& t) {
    t.field("level", &SaveData::level).field("coins", &SaveData::coins).field("guns", &SaveData::guns);
}

} // namespace Kernel
