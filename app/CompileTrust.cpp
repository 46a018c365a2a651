// Compiling is judged as a run is: a compiled program runs without the designer's question, so
// the compile asks it instead - what the program will do outside, and every file the compile
// takes along (a component may name any file, a key among them). The program carries the
// answer: the acts allowed then, and nothing more.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "app/Compiler.h"
#include "core/BT_Makro.h"
#include "core/Project.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "core/Trust.h"
#include "core/TrustNames.h"
#include "components/strings/SystemComponents.h"
#include "panel/FP_Designer.h"
#include "panel/FP_Element.h"
#include "panel/PanelDocument.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Sha256.h"

namespace {

void ComponentFiles(TPlatine& board, std::vector<std::string>& out) {
  for (const auto& o : board.Objects()) {
    for (const std::string& f : o->CompileFiles()) out.push_back(f);
    if (auto* m = dynamic_cast<TMakro*>(o.get()))
      if (TPlatine* inner = m->InnerBoard()) ComponentFiles(*inner, out);
  }
}

void PanelFiles(TDesign& design, std::vector<std::string>& out) {
  for (TFP_Element* e : design.Elements()) {
    if (auto* nested = dynamic_cast<TDesign*>(e); nested && e->ClassName() == "TDesign") {
      PanelFiles(*nested, out);
      continue;
    }
    for (const std::string& f : e->CompileFiles()) out.push_back(f);
  }
}

std::string LowerText(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void StartNamesOf(TPlatine& board, std::vector<std::string>& out) {
  for (const auto& o : board.Objects()) {
    if (const auto* start = dynamic_cast<const TBTEXE*>(o.get()); start && !start->File.empty())
      for (std::string& n : trust::StartNames(start->File, start->Parameters)) out.push_back(std::move(n));
    if (auto* m = dynamic_cast<TMakro*>(o.get()))
      if (TPlatine* inner = m->InnerBoard()) StartNamesOf(*inner, out);
  }
}

// The files the project's program starts name relative to it, in its tree: file -> the name
// below the project's folder. A name that leaves the tree ("../x") or reaches out of it through a
// link ("keys/id_rsa" with "keys -> ~/.ssh"), a folder, and what the program's folder holds of
// its own (its program, "comp.mod", its settings) are not taken.
std::map<std::string, std::string> StartedBesideProject(TPlatine& board, const std::string& projectFile,
                                                        const std::string& programName) {
  std::map<std::string, std::string> out;
  const std::string projectFolder = files::FolderPart(projectFile);
  if (projectFolder.empty()) return out;
  std::error_code ec;
  const std::filesystem::path tree = std::filesystem::weakly_canonical(files::OsPath(projectFolder), ec);
  if (ec) return out;
  std::vector<std::string> names;
  StartNamesOf(board, names);
  for (const std::string& name : names) {
    const std::string native = files::NativeSeparators(name);
    if (native.empty() || native[0] == '/' || native[0] == '~') continue;
    const std::filesystem::path rel = std::filesystem::path(files::OsPath(native)).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == ".." || *rel.begin() == ".") continue;
    const std::string relAnsi = files::FromOsPath(rel.string());
    const std::string first = files::FromOsPath(rel.begin()->string());
    // In any letter case: on a disk that ignores it (a FAT stick) "ANLAGE" is the program "anlage".
    if (LowerText(first) == "settings" || LowerText(relAnsi) == "comp.mod" || LowerText(relAnsi) == LowerText(programName)) continue;
    const std::string source = projectFolder + relAnsi;
    struct stat st {};
    if (::stat(files::OsPath(source).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto reached = std::filesystem::weakly_canonical(files::OsPath(source), ec).lexically_relative(tree);
    if (ec || reached.empty() || *reached.begin() == ".." || reached.is_absolute()) continue;
    out.emplace(source, relAnsi);
  }
  return out;
}

}  // namespace

bool TCompileJob::AskTrust(const std::string& folder) {
  askedCopies_.clear();
  allowedCopies_.clear();
  // The maker's acts as his project lists them, whatever project the rule judged last.
  trust::SetProjectFile(project_.ProjectFile());
  std::vector<std::string> rows, taken;
  ComponentFiles(project_.MainPlatine(), rows);
  if (TDesign* d = panel_.MainDesign()) PanelFiles(*d, rows);
  // Each file where the compile puts it, the same place its copy goes to and the program finds.
  placesThere_.clear();
  for (const std::string& row : rows) {
    const TProgramFile f = PlaceInProgram(row);
    if (f.Place.empty()) continue;
    taken.push_back(f.Source);
    placesThere_.emplace(f.Source, folder + f.Place);
  }
  const TPanelOptions& o = panel_.Options;
  for (const std::string* row : {&o.HelpFile, &o.IconFile})
    if (const std::string f = FileOfRow(*row); !f.empty() && files::FileExists(f)) {
      taken.push_back(f);
      placesThere_.emplace(f, folder + files::FileNamePart(f));
    }

  // A start's relative names are found where it runs: the program runs in its own folder, so
  // what they name beside the project goes there.
  startCopies_ = StartedBesideProject(project_.MainPlatine(), project_.ProjectFile(), files::FileNamePart(programName_));
  std::map<std::string, std::string> copiesThere;
  for (const auto& [source, name] : startCopies_) {
    taken.push_back(source);
    copiesThere[source] = folder + name;
    placesThere_[source] = folder + name;
  }

  // The program's acts as it will see them once the compile has put every file it takes along
  // in its place: a reader finds its copy where the program will find it, not where nothing
  // lies yet.
  struct ToCome {
    explicit ToCome(std::set<std::string> files) { FilesToCome = std::move(files); }
    ~ToCome() { FilesToCome.clear(); }
    ToCome(const ToCome&) = delete;
    ToCome& operator=(const ToCome&) = delete;
  };
  std::set<std::string> coming;
  for (const auto& [source, there] : placesThere_)
    if (!files::FolderPart(source).empty() && files::FileExists(source)) coming.insert(there);
  std::vector<TOutsideAction> acts;
  {
    ToCome toCome(std::move(coming));
    acts = trust::CompileActs(project_.MainPlatine(), folder, copiesThere);
  }
  const std::size_t runActs = acts.size();
  for (const std::string& f : taken) {
    // A file named without its folder is never copied (nor read here): nothing to ask.
    if (files::FolderPart(f).empty()) continue;
    if (!askedCopies_.insert(f).second) continue;
    const auto bytes = files::ReadAll(f);
    const std::string hash = bytes ? sha256::Hex(bytes->data(), bytes->size()) : std::string("-");
    // As every other act names a file: the file it reaches, with the link on the way.
    acts.push_back({nullptr, Translate("kopiert in das Programm:"_a) + " " + trust::ShownFile(f), "copy\n" + f + "\n" + hash});
  }
  // What the folder holds already and the program would act on is asked with the rest.
  for (TOutsideAction& a : FindFound(folder)) acts.push_back(std::move(a));
  const bool yes = trust::AllowCompile(project_.ProjectFile(), acts);
  SettleFound(folder, yes);
  askedActs_.assign(acts.begin(), acts.begin() + static_cast<std::ptrdiff_t>(runActs));
  // No takes nothing along: the program then reads what its components name where they lie, acts
  // the question named by the copies they would have read. Those acts were refused with them.
  if (!yes)
    for (TOutsideAction& a : trust::CompileActs(project_.MainPlatine(), folder, copiesThere)) askedActs_.push_back(std::move(a));
  allowedActs_.clear();
  if (yes) {
    allowedCopies_ = askedCopies_;
    allowedActs_.assign(acts.begin(), acts.begin() + static_cast<std::ptrdiff_t>(runActs));
  }
  // Nothing is carried until the folder holds every file the program finds there.
  files::MakeDirs(folder + "Settings/");
  trust::WriteCompiledAllowances(folder + "Settings/Trust.ini", std::vector<TOutsideAction>{});
  trustAsked_ = true;
  return yes;
}

bool TCompileJob::CarryTrust(const std::string& folder) {
  // The compiled program's project is its "comp.mod" and its folder its own: the maker's
  // folder, where his project reads and starts, is that folder there. What it starts is sealed
  // as it lies now, once the compile has written everything the program finds beside itself.
  std::map<std::string, std::string> copies, started;
  for (const std::string& f : allowedCopies_) {
    if (const auto s = startCopies_.find(f); s != startCopies_.end()) started[f] = folder + s->second;
    else if (const auto p = placesThere_.find(f); p != placesThere_.end()) copies[f] = p->second;
  }
  return trust::WriteCompiledAllowances(folder + "Settings/Trust.ini", project_.MainPlatine(), folder, allowedActs_,
                                        copies, started, &askedActs_);
}
