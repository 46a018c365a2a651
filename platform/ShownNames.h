#pragma once
// The one rule for a text that names files, programs or labels as the user reads it.
#include <string>

namespace files {

// A text that names files, programs or labels as the user reads it (a box, a note, a title, a
// hint, a log line): every character that draws nothing, draws as a blank, breaks the line or
// turns it around - the controls, the format characters such as U+202E or U+200B, a bare escape
// mark - is written as its mark "<U+202E>", and each run of right-to-left letters inside a word
// is isolated so that it cannot reorder the rest of the line. The result is still the program's
// text (files::Shown follows). Applying it again changes nothing, so a text built with it may pass
// a place that applies it once more: the boxes and the run's notes apply it to all they show.
std::string Readable(const std::string& text);
// A terminal line's part that names a name: Shown after Readable.
std::string ShownName(const std::string& ansi);

}  // namespace files
