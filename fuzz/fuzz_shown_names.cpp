// Names read from files (a project's stored row, a name the disk gives) as the user reads them:
// through the one rule for shown names and the texts that put a name into a box or the run's
// notes.
//
// First byte even: the bytes after it are a stored row, the program's own text as a project file
// keeps it. First byte odd: they are a name as the disk gives it, crossing into the program's text.
// The rule applied once more changes nothing; what it shows holds no character that draws
// nothing, draws as a blank or turns the line around, but the isolates it writes, balanced, and
// every right-to-left letter lies inside one; it grows the text by a bounded factor. A refusal of
// the name shows the name so between its own words, in their order, and so do the run's notes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Publics.h"
#include "fuzz/common/FuzzCommon.h"
#include "platform/DeviceNotes.h"
#include "platform/Files.h"
#include "platform/UiServices.h"
#include "platform/ShownNames.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool TurnsOrHides(char32_t cp) {
  return (cp < 0x20 && cp != U'\r' && cp != U'\n') || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD ||
         (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F) ||
         cp == 0x061C || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

bool RightToLeft(char32_t cp) {
  return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFE) ||
         (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF);
}

// What the screen gets of a text that passed the rule.
void CheckShown(const std::string& programText) {
  bool inside = false;
  for (char32_t cp : fuzz::CodePoints(files::Shown(programText))) {
    if (cp == 0x2067) {
      Check(!inside);
      inside = true;
    } else if (cp == 0x2069) {
      Check(inside);
      inside = false;
    } else {
      Check(!TurnsOrHides(cp));
      Check(!RightToLeft(cp) || inside);
    }
  }
  Check(!inside);
}

struct BoxUi : ui::UiServices {
  std::vector<std::string> texts;
  ui::Answer MessageBox(const std::string&, const std::string& text, ui::Buttons b, ui::Icon) override {
    texts.push_back(text);
    return ui::DefaultAnswer(b);
  }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1 || size > 4096) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string name = data[0] % 2 == 0 ? rest : files::FromOsPath(rest);

  const std::string once = files::Readable(name);
  Check(files::Readable(once) == once);
  Check(once.size() <= 24 * name.size() + 1);
  CheckShown(once);

  // The refusal of a name a project file cannot keep: the box shows it by the rule, between the
  // refusal's own words.
  BoxUi boxes;
  ui::UiServices& before = ui::Ui();
  ui::SetUi(&boxes);
  ProjectFolder.clear();
  const std::optional<std::string> kept = StorableChoice(name, "Parameter");
  ui::SetUi(&before);
  Check(kept.has_value() == boxes.texts.empty());
  if (!kept) {
    Check(boxes.texts.size() == 1);
    const std::string shown = files::Readable(boxes.texts[0]);
    Check(files::Readable(shown) == shown);
    CheckShown(shown);
    const std::string head = "Dieser Name enth\xE4lt Buchstaben, die eine Projektdatei nicht speichern kann: ";
    Check(shown.compare(0, head.size(), head) == 0);
    Check(shown.compare(head.size(), once.size(), once) == 0);
    Check(shown.compare(head.size() + once.size(), 2, "; ") == 0);
  }

  // The run's notes under the name.
  {
    devnotes::TCollect collect;
    Check(devnotes::Add("Recorder " + name, "cannot write " + name));
    const std::string notes = devnotes::RunText();
    Check(files::Readable(notes) == notes);
    CheckShown(notes);
  }
  return 0;
}
