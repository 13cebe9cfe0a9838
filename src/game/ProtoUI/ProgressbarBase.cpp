/*
 * Registers the abstract progress bar type with reflection, without fields or operations.
 */
#include "game/ProtoUI/ProgressbarBase.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ProgressbarBase)

void ProgressbarBase::describe(engine::TypeBuilder<ProgressbarBase>&) {}

} // namespace OstrelProtoUI::Core
