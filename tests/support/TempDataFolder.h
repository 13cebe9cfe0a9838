#pragma once

#include "support/TempFolder.h"

namespace testing_support {

// A fresh persistent data folder for one test.
class TempDataFolder : public TempFolder {
public:
    TempDataFolder() : TempFolder(Role::PersistentData, "model") {}
};

} // namespace testing_support
