#pragma once
// The gradient fill of component bodies, panel elements and the library strip.
#include <cstdint>

#include "platform/Graphics.h"

class Canvas;

// True except while a board paints for a black-and-white printout or its preview.
extern bool GradientSwitch;

// The canvas blends colours itself, so the gradient routine is always there; these keep the
// calls of the main window's start and end.
bool LoadGradientFill();
void FreeGradientFill();

// Fills r: with gradient on, from c1 to c2 (left to right when horizontal, else top to
// bottom); with it off, solid c1. Returns true.
bool GradientRect(Canvas& c, const TRect& r, std::int32_t c1, bool gradientOn, bool horizontal, std::int32_t c2);

// Each of red, green and blue multiplied by the factor, rounded (halves to even) and kept
// within 0..255.
std::int32_t ScaleColor(std::int32_t color, double factor);
