#pragma once

// What a described type includes: the tables (TypeInfo.h) and the registry (TypeRegistry.h), the kinds and
// flags of fields and operations (FieldInfo.h), the conversions of member types (FieldTraits.h), and the
// builder with the ENGINE_TYPE / ENGINE_RECORD macros (TypeBuilder.h). The tables sit below the traits and
// the builder, which need them complete, so this header only gathers the others.
#include "engine/core/reflection/FieldInfo.h"
#include "engine/core/reflection/FieldTraits.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/TypeRegistry.h"
