#pragma once
#include <string>

class TIOBauteil;

// "COM 3 (Thermometer)": the prefix and number the board shows, then the label; the name a
// component's notes of a run go under.
std::string ComponentTitle(const TIOBauteil& c);
