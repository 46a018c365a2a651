#pragma once
// What the display elements share: text measuring outside a paint, and the fixed-size font
// fields of their records.
#include <string>

#include "platform/Canvas.h"

class TWriter;
class TReader;

// The extent of a text in a font, as a canvas of the screen measures it.
TSize MeasureText(const TFont& font, const std::string& text);
inline int MeasureTextWidth(const TFont& font, const std::string& text) { return MeasureText(font, text).cx; }

// The font as raw record fields: name as a short string of 31 characters (32 bytes), height as
// a signed 16-bit number, style as one byte (bold, italic, underline, strike-out), colour as 4
// bytes.
void WriteRawFont(TWriter& w, const TFont& font);
// Reads them back; a negative (system) colour is not applied.
void ReadRawFont(TReader& r, TFont& font);

// A Double as 8 raw bytes (little-endian, as the records keep it).
void WriteRawDouble(TWriter& w, double d);
double ReadRawDouble(TReader& r);
