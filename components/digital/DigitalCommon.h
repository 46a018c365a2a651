#pragma once
// What the digital components share: texts by language, the section of their run-time values,
// the check of fixed pin counts after reading, and the marks their symbols draw.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/GrundBT.h"

class Canvas;

namespace digital {

// One of three UTF-8 texts by the current language, as ANSI.
std::string ByLanguage(const char* de, const char* en, const char* fr);

// The section of a component's run-time values: the board's name, ".", prefix and number
// ("MAIN.JK2").
std::string ValueSection(const std::string& boardName, const TIOBauteil& b);

// A record that gives a component of fixed shape other pin counts is damaged: reading it on
// would leave the component's step reading pins it does not have.
void CheckPinCounts(const TIOBauteil& b, int inputs, int outputs);

// Names the first pins of a side from a list; pins beyond the list keep their names.
void NamePins(std::vector<TBauteilPin>& pins, std::initializer_list<const char*> names);

// The colour of a symbol's own marks: red while selected.
std::int32_t MarkColor(const TIOBauteil& b, std::int32_t normal);

// A symbol character of the gates: "ARIAL" of the given height on a clear background.
void DrawMarkText(Canvas& c, const TIOBauteil& b, int x, int y, int height, const std::string& text);
// The negation stroke at the output side of a gate.
void DrawNegationStroke(Canvas& c, const TIOBauteil& b);

}  // namespace digital

namespace digital {
// Output 1 "Q" with the state, then output 0 "/Q" with its inverse. P: a component, or the
// pin access of a step kernel (core/StepPlan.h).
template <class P>
inline void WriteQ(P& b, bool q) {
  b.SetOutputBool(1, q);
  b.SetOutputBool(0, !q);
}
}  // namespace digital
