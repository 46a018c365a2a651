// Formula texts as a user types them: the engine must end on every text, with a number text of
// 23 characters or the error mark "#", and the formula component must step on it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "components/analog/Formula.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A formula is typed into one text row; longer texts only repeat what short ones reach.
  if (size > 400) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string r = FormelAuswerten(text);
  if (!(r == "#" || r.size() == 23)) __builtin_trap();
  TBTFormel f;
  f.SetInputCount(4);
  f.Formel = TBTFormel::StoredForm(text);
  f.SimStart();
  f.Calculate();
  return 0;
}
