#pragma once
// The ten knob pictures of the potentiometer ("POTI0" .. "POTI9"): silver, grey, blue, green,
// red and yellow knobs, plastic or metallic. The artwork is drawn here; each picture carries its
// transparent background colour in its corner pixels.
#include "platform/Bitmap.h"

constexpr int kPotiKnobCount = 10;

// The picture of a knob style; an empty picture for a style that names none.
const TBitmap& PotiKnobPicture(int style);
