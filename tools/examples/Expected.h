#pragma once
// What each shipped example shows once a user has done what its panel text says: the inputs
// set through their panel elements, then the value, state or trace every labelled display must
// show. The generator checks every label of it on the example's panel in each language; the
// examples' test opens each example in the main window, starts it with F9, sets the inputs and
// compares every labelled display with it.
//
// Plain data (no panel, no project), so that both the generator and the test can hold it.
#include <string>
#include <vector>

namespace examples {

// A panel text in German, English and French (UTF-8).
struct Said {
  const char* Text[3];
};

// An input set through its element, found by the label beside it. Value: "click" for a
// switch or button (pressed, held a few steps, released), a number for a slider, knob, value
// or hex entry, the text of an entry for a selection list or set list, the text typed into a
// text entry or keyboard, "up" or "down" and a count ("up 3") for the turns of a thumbwheel.
struct Setting {
  Said Label;
  const char* Value;
};

// A labelled display and what it must show in the English example: a number display its
// value and unit ("6.000 V"), a lamp or LED "on" or "off", a text display its text, an
// analyser channel its level changes in the capture ("flat low", "flat high", "49 changes"),
// another display the values it is given, joined by ",". Alike displays sharing one label show
// their values top to bottom and left to right, joined by " ". A value starting with ">" is a
// number that must be greater than the one after it; "*" is any shown text, for what follows
// the computer's own clock.
// A label "" is one the display does not have in that language: the panels of the library
// families take the components' own names, whose lines fall differently in each language.
struct Showing {
  Said Label;
  const char* Value;
};

// What the user does next in the same run, and what the displays show after it: those that
// must follow the change and those that must stay as they were. A display it does not name is
// not read at that moment.
struct Then {
  std::vector<Setting> Set;
  std::vector<Showing> Shows;
  int Steps = 300;  // 1 ms board steps after these inputs are set
};

struct Expectation {
  const char* File[3];  // the German, English and French file names, as the catalogue has them
  std::vector<Setting> Set;
  std::vector<Showing> Shows;
  int Steps = 300;  // 1 ms board steps after the inputs are set
  // The changes that follow the first reading, in order, each read once its steps have run.
  std::vector<Then> Next = {};
  // The device the user has set up at the far end of the example's port before F9, as its
  // panel text asks ("COM loopback plug"); nullptr when the example runs without one.
  const char* Device = nullptr;
};

// Every shipped example's expectation, one for each.
const std::vector<Expectation>& Expectations();
// The expectation of the example of that German file name; nullptr when it has none.
const Expectation* ExpectationOf(const std::string& germanFile);

}  // namespace examples
