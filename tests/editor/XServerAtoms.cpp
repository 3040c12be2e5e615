#include "XServerAtoms.h"

// Before main, so before the framework opens its display.
[[maybe_unused]] static const bool windowManagerAtomsInterned = XServerAtoms::internWindowManagerAtoms();
