// The panel's run-time settings files: the first byte picks an ".EST" file loaded through the
// panel window's load command or the project's "<PROJECT>_Default.set" loaded at run start;
// the rest is the file. The panel holds one element of every registered class, so every
// element's keys are read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/common/FuzzCommon.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Registry.h"
#include "panel/FP_Settings.h"

namespace {
class Prompts : public TSettingsPrompts {
 public:
  bool yes = true;
  void Warning(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return yes; }
  void Information(const std::string&, const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TDesign design;
  design.ElementName = "Frontplatte";
  int n = 0;
  for (const std::string& cls : RegisteredElementClasses()) {
    if (cls == "TDesign") continue;
    TFP_Element* e = design.AddElement(cls);
    e->ElementName = "E" + std::to_string(++n);
  }
  TPanelOptions options;
  try {
    if (data[0] & 1) {
      const std::string project = fuzz::Dir() + "FUZZ.PRJ";
      fuzz::WriteFile("FUZZ_Default.set", data + 1, size - 1);
      LoadDefaultSet(project, design, options);
    } else {
      Prompts prompts;
      prompts.yes = data[0] & 2;
      LoadEstFile(fuzz::WriteFile("input.EST", data + 1, size - 1), design, options, prompts);
    }
  } catch (const std::exception&) {
  }
  design.resize(640, 480);
  for (TFP_Element* e : design.Elements()) (void)e->RenderToImage();
  return 0;
}
