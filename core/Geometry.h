#pragma once
// Board geometry uses the platform's points, rectangles and logical-to-device mapping, so that
// hit tests and drawing agree on every rounding.
#include "platform/Canvas.h"
#include "platform/Graphics.h"
