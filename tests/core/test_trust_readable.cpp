// A name in a question is drawn as it is: a character that draws as a blank or draws nothing at
// all (a renderer hides every default-ignorable code point) is written as its mark, wherever it
// stands in the name - a file "tool.sh" followed by a no-break space or a hair space is another
// file than "tool.sh", and it must not read as that one.
#include <gtest/gtest.h>

#include <string>

#include "core/Trust.h"

namespace {
// The crossing's escape of a code point the code page lacks.
std::string Escape(const char* hex) { return std::string("\x81") + hex + "\x8D"; }
}  // namespace

TEST(TrustReadable, ACharacterThatDrawsAsABlankOrNothingIsMarked) {
  struct Case {
    std::string name;
    const char* mark;
  };
  const Case cases[] = {
      {"tool" + Escape("200B") + ".sh", "<U+200B>"},  // a zero-width space, marked today: the table's check
      {"tool.sh\xA0", "<U+00A0>"},                    // the code page's own no-break space
      {"tool.sh" + Escape("2009"), "<U+2009>"},       // a thin space
      {"tool" + Escape("200A") + ".sh", "<U+200A>"},  // a hair space
      {"tool.sh" + Escape("3000"), "<U+3000>"},       // an ideographic space
      {"tool.sh" + Escape("2800"), "<U+2800>"},       // the blank braille pattern
      {"tool" + Escape("FFF0") + ".sh", "<U+FFF0>"},  // default-ignorable, drawn as nothing
      {"tool" + Escape("FFF8") + ".sh", "<U+FFF8>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    const std::string shown = trust::Readable("runs: /home/u/" + c.name + " (in the folder of: x)");
    EXPECT_NE(shown.find(c.mark), std::string::npos) << shown;
  }
}
