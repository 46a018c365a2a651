// Element records at the element size limit: the first byte picks a registered element class,
// the rest is its record as a design reads it for a component's element. Whatever sizes the
// record asks for and whatever the element fits to its contents afterwards (digit counts, fonts,
// lamp borders), the element stays within the limit of core/Limits.h, and showing it allocates
// no block above 64 MB (a 4096 x 4096 picture of 32-bit pixels is exactly 64 MB).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Limits.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::Init();
  // Any single allocation of 65 MB or more ends the run as a finding: the bound this target
  // exists to show. libFuzzer reads its flags after this function, so this one is taken.
  static std::vector<char*> args(*argv, *argv + *argc);
  static char limit[] = "-malloc_limit_mb=65";
  args.insert(args.begin() + 1, limit);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<std::string> classes = RegisteredElementClasses();
  if (classes.empty()) return 0;
  TReader r(data + 1, size - 1);
  TDesign design;
  TFP_Element* e = design.AddElement(classes[data[0] % classes.size()]);
  try {
    design.readElement(e, r, 44);
  } catch (const std::exception&) {
  }
  if (e->width() > limits::kMaxElementExtent || e->height() > limits::kMaxElementExtent) std::abort();
  (void)e->RenderToImage();
  return 0;
}
