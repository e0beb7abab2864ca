#pragma once

// The shared typefaces live with the embedded resources, below the processor that releases them;
// the controls and everything drawn with them reach them through this name too.
#include "resources/SharedTypefaces.h"
