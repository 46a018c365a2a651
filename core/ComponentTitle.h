#pragma once
#include <string>

class TIOBauteil;

// "COM3 (Thermometer)": the name the board shows (prefix and number), then the label; the name a
// component's notes of a run go under.
std::string ComponentTitle(const TIOBauteil& c);
