#pragma once

#include <string>

#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/core/reflection/Value.h"

namespace Kernel {

// The part every save-game record shares. Dates are the decimal text of engine::WallClock::localTicks():
// 100-nanosecond ticks since 0001-01-01 00:00 on the local clock.
struct SaveDataBase {
    ENGINE_RECORD(SaveDataBase)

    std::string startDate;
    std::string lastLaunchDate;

    SaveDataBase() = default;
    SaveDataBase(const SaveDataBase&) = default;
    SaveDataBase(SaveDataBase&&) = default;
    SaveDataBase& operator=(const SaveDataBase&) = default;
    SaveDataBase& operator=(SaveDataBase&&) = default;
    virtual ~SaveDataBase() = default;

    // The fields of the most derived record, so that saving through a base reference loses nothing.
    // Every derived save record overrides it.
    virtual engine::Value ToValue() const;

    static void describe(engine::TypeBuilder<SaveDataBase>& t);
};

} // namespace Kernel
