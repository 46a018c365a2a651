// Test builds keep the account's notes of started folders in the tests' own file: every test
// program, and the program itself as a test build starts it, reads $KELVANTO_TEST_NOTES. The
// shipped program is built without this object and never reads that variable.
#include <cstdlib>
#include <string>

#include "core/TrustDetail.h"

namespace {
std::string TestNotesFile() {
  const char* named = std::getenv("KELVANTO_TEST_NOTES");
  return named ? named : "";
}
[[maybe_unused]] const bool kTestNotes = (trust::detail::gTestNotesFile = TestNotesFile, true);
}  // namespace
