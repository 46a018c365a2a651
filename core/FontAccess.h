/*
 * The getters return fixed values without reading the font, and both setters do nothing; TFont is
 * merely forward declared.
 */
#pragma once
// TEMPORARY until the canvas font lands.
#include <cstdint>
#include <string>
class TFont;
namespace font_access {
inline std::string Name(const TFont&) { return ""; }
inline int Size(const TFont&) { return 0; }
inline std::uint8_t Style(const TFont&) { return 0; }
inline void SetNameAndSize(TFont&, const std::string&, int) {}
inline void SetStyle(TFont&, std::uint8_t) {}
}
