/*
 * Gives the bar base an empty reflection table, without fields or operations.
 */
#include "game/ProtoUI/ProgressbarBase.h"

namespace OstrelProtoUI::Core {

void ProgressbarBase::describe(engine::TypeBuilder<ProgressbarBase>&) {}

} // namespace OstrelProtoUI::Core
