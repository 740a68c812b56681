#pragma once

#include "platform/window.h"

// The program's icon: three red ribbons unrolling over a dark blue ground.
extern const IconImage programIcon;
