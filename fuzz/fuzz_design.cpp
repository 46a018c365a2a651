// Front panel design sections and element records (pictures embedded in them included). The
// first byte picks what reads the rest: 0 a design section, as a project's panel section;
// otherwise one element record of a registered element class, as the design reads it for a
// component's element (Left, Top, then the record).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::vector<std::string> classes = RegisteredElementClasses();
  TReader r(data + 1, size - 1);
  TDesign design;
  try {
    if (data[0] == 0 || classes.empty()) {
      design.readDesign(r, 44);
    } else {
      TFP_Element* e = design.AddElement(classes[(data[0] - 1u) % classes.size()]);
      design.readElement(e, r, 44);
    }
    ByteBuffer out;
    TWriter w(out);
    design.writeDesign(w);
    for (TFP_Element* e : design.Elements()) design.writeElement(e, w);
  } catch (const std::exception&) {
  }
  // What the panel does with a record next: transparent elements take their background,
  // every element paints at the size it was given.
  design.resize(640, 480);
  design.RefreshTransparent();
  for (TFP_Element* e : design.Elements()) (void)e->RenderToImage();
  return 0;
}
