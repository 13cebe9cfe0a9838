/*
 * Names the two shared date fields and converts only the base record; derived records override
 * ToValue for theirs.
 */
#include "game/Kernel/SaveDataBase.h"

namespace Kernel {

engine::Value SaveDataBase::ToValue() const {
    return engine::FieldTraits<SaveDataBase>::to(*this);
}

void SaveDataBase::describe(engine::TypeBuilder<SaveDataBase>& t) {
    t.field("startDate", &SaveDataBase::startDate).field("lastLaunchDate", &SaveDataBase::lastLaunchDate);
}

} // namespace Kernel
