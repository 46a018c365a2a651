// The trust rule: a random project whose components act outside the program (start programs,
// write, record and read files) is opened from a folder of its own, the question answered by the
// first byte, and every such component run through its inputs. Whatever ran - a program
// started, a file of the victim's folder created, changed or read - must have been listed and
// allowed; after No, nothing at all. File names beginning "/kel-outside/" stand for the victim's
// folder (this process's "outside/"), so the corpus can name it.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "components/analog/FileComponents.h"
#include "components/analog/Sampler.h"
#include "components/strings/SystemComponents.h"
#include "core/BT_Makro.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Trust.h"
#include "fuzz/common/FuzzCommon.h"
#include "panel/PanelDocument.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/UiServices.h"

namespace {

constexpr const char* kMarker = "/kel-outside/";

struct AnsweringUi : ui::UiServices {
  ui::Answer answer = ui::idNo;
  int asked = 0;
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons b, ui::Icon) override {
    ++asked;
    return b == ui::Buttons::YesNo ? answer : ui::DefaultAnswer(b);
  }
  std::optional<std::string> OpenFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
  std::optional<std::string> SaveFileDialog(const ui::FileDialogSetup&) override { return std::nullopt; }
};

std::string Outside() { return fuzz::Dir() + "outside/"; }

void Remap(std::string& name) {
  if (name.rfind(kMarker, 0) == 0) name = Outside() + name.substr(std::char_traits<char>::length(kMarker));
}

// The victim's folder: a few files of known content; its state is compared after the run.
void PlantOutside() {
  std::error_code ec;
  std::filesystem::remove_all(Outside(), ec);
  files::MakeDirs(Outside());
  for (const char* n : {"profile", "id_rsa", "lines.txt", "samples.smp"})
    (void)files::WriteAllAtomic(Outside() + n, std::string("victim ") + n + "\n");
}

std::map<std::string, std::string> OutsideState() {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(Outside(), ec); !ec && it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto bytes = files::ReadAll(it->path().string());
    out[it->path().string()] = bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
  }
  return out;
}

void Each(TPlatine& board, const std::function<void(TBauteil&)>& f, int depth = 0) {
  for (const auto& o : board.Objects()) {
    f(*o);
    if (auto* m = dynamic_cast<TMakro*>(o.get()); m && depth < 8)
      if (TPlatine* inner = m->InnerBoard()) Each(*inner, f, depth + 1);
  }
}

bool Acts(const TBauteil& o) {
  return dynamic_cast<const TBTEXE*>(&o) || dynamic_cast<const TBTEXEPARAM*>(&o) || dynamic_cast<const TBTFileBase*>(&o) ||
         dynamic_cast<const TBTSampler*>(&o);
}

// Every input toggled in turn, a few rounds: each trigger, clock and reset edge happens.
void Drive(TIOBauteil& c, const std::uint8_t* data, std::size_t size) {
  static TBauteilPin hi, lo, text;
  hi.Val = 5;
  lo.Val = 0;
  c.SimStart();
  const int n = std::min(c.InputCount(), 12);
  std::size_t k = 0;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < n; ++i) {
      const bool up = k < size ? (data[k++] & 1) : (round & 1) == 0;
      c.Input(i).Source = c.Input(i).IsStringPin() ? &text : up ? &hi : &lo;
      c.Calculate();
      c.Input(i).Source = c.Input(i).IsStringPin() ? &text : up ? &lo : &hi;
      c.Calculate();
    }
  c.SimStop();
  for (int i = 0; i < c.InputCount(); ++i) c.Input(i).Source = nullptr;
}

bool Same(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "trust rule broken: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool yes = data[0] & 1;
  files::MakeDirs(fuzz::Dir() + "trust/");
  const std::string path = fuzz::WriteFile("trust/P.prj", data + 1, size - 1);
  files::RemoveFile(files::SettingsDir() + "Trust.ini");
  PlantOutside();

  TPanelDocument panel;
  TProject project(&panel);
  project.SettingsIniPath = fuzz::Dir() + "EXPKEL.INI";
  if (!project.OpenProject(path)) return 0;
  TPlatine& main = project.MainPlatine();
  std::size_t actors = 0;
  Each(main, [&](TBauteil& o) {
    if (auto* e = dynamic_cast<TBTEXE*>(&o)) Remap(e->File);
    if (auto* f = dynamic_cast<TBTFileBase*>(&o)) Remap(f->FileName);
    if (auto* s = dynamic_cast<TBTSampler*>(&o)) Remap(s->SampleFile);
    actors += Acts(o);
  });
  if (actors == 0 || actors > 64) return 0;

  AnsweringUi ui;
  ui.answer = yes ? ui::idYes : ui::idNo;
  ui::SetUi(&ui);
  std::vector<std::string> started;
  sys::SetShellExecutor([&](const sys::ShellRequest& r) {
    started.push_back(r.File);
    return true;
  });
  const auto before = OutsideState();
  const std::vector<TOutsideAction> listed = trust::Collect(main);
  const bool allowed = trust::ApplyBeforeRun(main, path, false);
  Each(main, [&](TBauteil& o) {
    if (auto* c = dynamic_cast<TIOBauteil*>(&o); c && Acts(o)) Drive(*c, data + 1, size - 1);
  });
  sys::SetShellExecutor(nullptr);
  ui::SetUi(nullptr);

  auto wasListed = [&](const char* kind, const std::string& file) {
    for (const auto& a : listed)
      if (a.Settings.rfind(kind, 0) == 0) {
        const std::string rest = a.Settings.substr(std::char_traits<char>::length(kind));
        if (file.empty() || Same(rest.substr(0, rest.find('\n')), file)) return true;
      }
    return false;
  };
  if (!listed.empty() && ui.asked == 0) Fail("not asked for", std::to_string(listed.size()) + " acts");
  for (const std::string& s : started)
    if (!allowed || !(wasListed("program\n", "") || wasListed("program from inputs\n", ""))) Fail("started unlisted", s);
  const auto after = OutsideState();
  for (const auto& [file, content] : after) {
    auto was = before.find(file);
    if (was != before.end() && was->second == content) continue;
    if (!allowed || !wasListed("write\n", file)) Fail("wrote unlisted", file);
  }
  for (const auto& [file, content] : before)
    if (!after.count(file) && (!allowed || !wasListed("write\n", file))) Fail("removed unlisted", file);
  Each(main, [&](TBauteil& o) {
    auto* r = dynamic_cast<TBTFileReadLine*>(&o);
    if (!r || r->LineCount() == 0) return;
    const std::string file = FindDataFile(r->FileName);
    if (!trust::InsideOwnFolders(file) && (!allowed || !wasListed("read\n", file))) Fail("read unlisted", file);
  });
  return 0;
}
