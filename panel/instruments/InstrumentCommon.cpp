/*
 * Formats numbers in the class library's style and passes generated files to other desktop
 * programs. HandOverFile writes the bytes to a temporary folder, then walks the candidates for the
 * target, asking ProgramFinder for each program and ProgramStarter to launch it. The first
 * successful start ends the search. Both steps are replaceable function objects, so the search can
 * run without launching anything.
 */
#include "panel/instruments/InstrumentCommon.h"

#include <QStringList>
#include <atomic>
#include <cstdio>

#include "core/Publics.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/ProgramStart.h"
#include "platform/qt/QtStrings.h"

std::string ShortFloatText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  // The class library writes exponents without "+" and without leading zeros: "1E20", "1E-5".
  if (auto e = s.find('E'); e != std::string::npos) {
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    bool neg = false;
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
      neg = ex[0] == '-';
      ex.erase(0, 1);
    }
    // Drops leading zeros but keeps the last digit, so an exponent of only zeros leaves "0". 1e-5
    // is printed as "1E-05" and ends as "1E-5".
    ex.erase(0, std::min(ex.find_first_not_of('0'), ex.size() - 1));
    s = mant + "E" + (neg ? "-" : "") + ex;
  }
  const std::string dec = Locale().DecimalSeparator();
  if (auto p = s.find('.'); p != std::string::npos && dec != ".") s.replace(p, 1, dec);
  return s;
}

std::string ProgramDataFolder() { return DataFolder(); }


// Only absolute folders of PATH: an empty or relative entry would let the current folder supply
// the program.
std::function<std::string(const std::string&)> ProgramFinder = [](const std::string& name) {
  return files::FromOsPath(sys::FindProgram(name));
};

std::function<bool(const std::string&, const std::vector<std::string>&)> ProgramStarter =
    [](const std::string& program, const std::vector<std::string>& args) { return sys::StartDetached(program, args, {}); };

const std::vector<std::vector<std::string>>& HandOverCandidates(THandOverTarget target) {
  // The office suite's own starters first, then other programs of the kind, and last the
  // desktop's choice for the file's type.
  static const std::vector<std::vector<std::string>> spreadsheet = {
      {"localc"}, {"libreoffice", "--calc"}, {"gnumeric"}, {"xdg-open"}};
  static const std::vector<std::vector<std::string>> word = {
      {"lowriter"}, {"libreoffice", "--writer"}, {"abiword"}, {"xdg-open"}};
  static const std::vector<std::vector<std::string>> editor = {
      {"gnome-text-editor"}, {"gedit"}, {"mousepad"}, {"kate"}, {"xed"}, {"pluma"}, {"leafpad"}, {"xdg-open"}};
  switch (target) {
    case THandOverTarget::Spreadsheet: return spreadsheet;
    case THandOverTarget::WordProcessor: return word;
    default: return editor;
  }
}

std::string HandOverFile(THandOverTarget target, const std::string& base, const std::string& ext,
                         const std::string& bytes, const std::vector<std::string>& before) {
  // Shared by all calls and atomic, so two hand-overs in this process don't get the same number,
  // even from different threads.
  static std::atomic<int> serial{0};
  const std::string folder = files::TempDir() + "export/";
  if (!files::MakeDirs(folder)) return {};
  std::string name = SafeFileName(base);
  // A base name without usable text still needs a file name: as the third export with extension
  // "csv" it becomes "Tabelle_3.csv".
  if (name.empty() || name == "." || name == "..") name = "Tabelle";
  const std::string path = folder + name + "_" + std::to_string(++serial) + "." + ext;
  if (!files::WriteAllAtomic(path, bytes)) return {};
  for (const auto& cand : HandOverCandidates(target)) {
    const std::string program = ProgramFinder(cand[0]);
    if (program.empty()) continue;
    // The order is fixed arguments, then the files of before, then the new file last, as in
    // "--writer", template, path.
    std::vector<std::string> args(cand.begin() + 1, cand.end());
    // xdg-open takes exactly one file.
    if (cand[0] != "xdg-open") args.insert(args.end(), before.begin(), before.end());
    args.push_back(path);
    // A program that is found but fails to start doesn't end the search; the next candidate gets
    // its turn. On success the file stays, since the other program has yet to read it.
    if (ProgramStarter(program, args)) return path;
  }
  // Nothing was started, so an empty result leaves no file behind.
  files::RemoveFile(path);
  return {};
}
