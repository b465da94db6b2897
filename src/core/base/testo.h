// Text helpers of the working context: the Windows-1252 encoding and the
// wildcard pattern live below the platform (platform/base/testo.h); this
// header gives them to the layers above under their usual path.
#pragma once

#include "platform/base/testo.h"
