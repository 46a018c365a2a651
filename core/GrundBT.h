#pragma once
// TGrundBT: the base of almost every concrete component: a body with a colour gradient and
// pin stubs around it. Its symbol drawing comes with the drawing layer; the model needs only
// the class and its two gradient colours.
#include <cstdint>

#include "core/Iobt.h"

class TGrundBT : public TIOBauteil {
  KEL_CLASS(TGrundBT)

 public:
  std::uint32_t GradientColor1 = 0xFAFAFA;  // left edge, TColor
  std::uint32_t GradientColor2 = 0xE0E0E0;  // right edge
};
