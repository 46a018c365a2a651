#include "core/Trust.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "core/BT_Makro.h"
#include "core/Iobt.h"
#include "core/Publics.h"
#include "core/Schaltung.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Sha256.h"
#include "platform/UiServices.h"

namespace trust {

namespace {

std::string gProjectFile;

// A long list would make a box taller than the screen: the rest is counted.
constexpr std::size_t kShownLines = 20;
constexpr std::size_t kLineLength = 240;

std::string TrustFile() { return files::SettingsDir() + "Trust.ini"; }

// The project file as one key (a path may hold any character an INI key cannot).
std::string ProjectKey(const std::string& projectFile) {
  std::error_code ec;
  std::string p = files::NativeSeparators(projectFile);
  if (!p.empty()) {
    const auto abs = std::filesystem::absolute(AnsiToUtf8(p), ec);
    if (!ec) p = Utf8ToAnsi(abs.lexically_normal().string());
  }
  return sha256::Hex("project\n" + p);
}

std::string ActionHash(const TOutsideAction& a) { return sha256::Hex(a.Settings); }

std::set<std::string> Remembered(const std::string& projectFile) {
  TMemIniFile ini(TrustFile());
  std::istringstream in(ini.ReadString("Allowed", ProjectKey(projectFile), ""));
  std::set<std::string> out;
  for (std::string h; in >> h;) out.insert(h);
  return out;
}

void CollectInto(TPlatine& board, std::vector<TOutsideAction>& out, std::vector<TBauteil*>& all) {
  for (const auto& up : board.Objects()) {
    TBauteil* o = up.get();
    all.push_back(o);
    const std::size_t before = out.size();
    o->OutsideActions(out);
    for (std::size_t i = before; i < out.size(); ++i) out[i].Owner = o;
    if (auto* m = dynamic_cast<TMakro*>(o))
      if (TPlatine* inner = m->InnerBoard()) CollectInto(*inner, out, all);
  }
}

std::string Canonical(const std::string& ansiPath) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(AnsiToUtf8(files::NativeSeparators(ansiPath)), ec), ec);
  return ec ? std::string() : p.lexically_normal().string();
}

bool Below(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty()) return false;
  std::string f = folder;
  if (f.back() != '/') f += '/';
  return path.rfind(f, 0) == 0 && path.size() > f.size();
}

}  // namespace

void SetProjectFile(const std::string& path) { gProjectFile = path; }
const std::string& ProjectFile() { return gProjectFile; }

std::vector<TOutsideAction> Collect(TPlatine& board) {
  std::vector<TOutsideAction> out;
  std::vector<TBauteil*> all;
  CollectInto(board, out, all);
  return out;
}

bool IsAllowed(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  if (actions.empty()) return true;
  const auto known = Remembered(projectFile);
  return std::all_of(actions.begin(), actions.end(), [&](const TOutsideAction& a) { return known.count(ActionHash(a)) > 0; });
}

void Remember(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  auto known = Remembered(projectFile);
  for (const auto& a : actions) known.insert(ActionHash(a));
  std::string line;
  for (const auto& h : known) line += (line.empty() ? "" : " ") + h;
  try {
    TMemIniFile ini(TrustFile());
    ini.WriteString("Allowed", ProjectKey(projectFile), line);
    ini.UpdateFile();
  } catch (const EIniFileException&) {
    // Allowed for now; a settings folder that cannot be written only means asking again.
  }
}

std::string Label(const TBauteil& obj) {
  if (auto* io = dynamic_cast<const TIOBauteil*>(&obj)) return io->GetLabel();
  return obj.ClassName();
}

std::string QuestionText(const std::vector<TOutsideAction>& actions) {
  std::string text = Translate("Dieses Projekt will außerhalb des Programms handeln, wenn es läuft:"_a) + "\r";
  for (std::size_t i = 0; i < actions.size() && i < kShownLines; ++i) {
    std::string line = (actions[i].Owner ? Label(*actions[i].Owner) + ": " : std::string()) + actions[i].What;
    if (line.size() > kLineLength) line = line.substr(0, kLineLength) + "...";
    // A line break inside a setting must not pass for a line of the list.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    text += "\r- " + line;
  }
  if (actions.size() > kShownLines)
    text += "\r- " + Translate("und weitere:"_a) + " " + std::to_string(actions.size() - kShownLines);
  text += "\r\r" + Translate("Mit Ja geschieht das bei jedem Start, bis sich diese Einstellungen ändern. Mit Nein läuft das "
                             "Projekt, aber diese Bauteile bleiben untätig. Nur zulassen, wenn das Projekt aus "
                             "vertrauenswürdiger Quelle stammt."_a);
  return text;
}

bool Allow(const std::string& projectFile, const std::vector<TOutsideAction>& actions) {
  if (IsAllowed(projectFile, actions)) return true;
  const std::string caption = ByLanguage("Projekt vertrauen?", "Trust this project?", "Faire confiance au projet ?");
  if (ui::Ui().MessageBox(caption, QuestionText(actions), ui::Buttons::YesNo, ui::Icon::Warning) != ui::idYes) return false;
  Remember(projectFile, actions);
  return true;
}

bool ApplyBeforeRun(TPlatine& top, const std::string& projectFile, bool compiled, const std::vector<TOutsideAction>& extra) {
  SetProjectFile(projectFile);
  std::vector<TOutsideAction> actions;
  std::vector<TBauteil*> all;
  CollectInto(top, actions, all);
  actions.insert(actions.end(), extra.begin(), extra.end());
  const bool allowed = compiled || Allow(projectFile, actions);
  for (TBauteil* o : all) o->OutsideIdle = false;
  if (!allowed)
    for (const auto& a : actions)
      if (a.Owner) a.Owner->OutsideIdle = true;
  return allowed;
}

bool InsideOwnFolders(const std::string& path) {
  const std::string p = Canonical(path);
  if (p.empty()) return false;
  const std::string data = Canonical(files::NativeSeparators(ProgramFolder) + "Data");
  if (Below(p, data)) return true;
  if (auto d = files::FindNoCase(ProgramFolder, "Data"); d && Below(p, Canonical(*d))) return true;
  if (Below(p, Canonical(files::UserDir() + "Data"))) return true;
  const std::string own = files::FolderPart(files::NativeSeparators(gProjectFile));
  if (!own.empty() && Below(p, Canonical(own))) return true;
  return !ProjectFolder.empty() && Below(p, Canonical(ProjectFolder));
}

}  // namespace trust
