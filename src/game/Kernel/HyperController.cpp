#include "game/Kernel/HyperController.h"
