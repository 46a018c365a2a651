// What a question names and what the act uses, read from outside bytes: the user's notes of
// started trees with the starts they name (the per-user notes file every copy reads), and a
// start's program and parameters as the project file stores them.
//
// First byte even: the bytes after it are the notes. Read, every owner's names are at most
// kMaxNamedStarts entries of at most kMaxStartEntry bytes, under an owner of 64 hex digits; a
// project's Yes notes its start under its label and command, keeps every other owner's names
// whose notes it keeps, and noting it again changes nothing.
// First byte odd: the bytes after it are a start's program, a NUL, and its parameters. The start
// is refused (CommandFor gives nothing, the trust rule's act says it will not start) exactly when
// the program or an argument holds a mark outside an escape; otherwise each argument the program
// gets reads as the path crossing reads that word (a backslash apart), and the line a question
// shows of it holds no character that draws nothing or turns the line around.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/strings/SystemComponents.h"
#include "core/Trust.h"
#include "core/TrustDetail.h"
#include "fuzz/common/FuzzCommon.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"

namespace {

namespace td = trust::detail;

bool TurnsOrHides(char32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || cp == 0x2066 || cp == 0x2068 || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF ||
         (cp >= 0x2060 && cp <= 0x2064) || cp == 0x061C || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void Notes(const std::string& text) {
  const auto names = td::StartedNames(text);
  for (const auto& [owner, entries] : names) {
    Check(owner.size() == 64 && owner.find_first_not_of("0123456789abcdef") == std::string::npos);
    Check(!entries.empty() && entries.size() <= td::kMaxNamedStarts);
    for (const std::string& e : entries) {
      Check(!e.empty() && e.size() <= td::kMaxStartEntry);
      Check(td::StartOfEntry(e).size() <= e.size());
      Check(td::FoldersOfEntry(e).size() <= e.size());
    }
  }
  const std::string file = td::NotesFile();
  files::MakeDirs(files::FolderPart(file));
  if (!files::WriteAllAtomic(file, text)) return;
  const std::string tree = fuzz::Dir() + "tree";
  files::MakeDirs(tree + "/");
  TBTEXE exe;
  exe.File = "/bin/true";
  exe.Parameters = "x";
  const TOutsideAction act{&exe, "starts", "program\n\n/bin/true\nx\n5\ntree " + tree + "\n"};
  const std::string project = fuzz::Dir() + "N.prj";
  if (!td::NoteStarted(project, {act})) return;
  const auto after = td::StartedNames(trust::ReadOwnFile(file));
  const std::string owner = td::ProjectOwner(project);
  const auto mine = after.find(owner);
  Check(mine != after.end() && mine->second == std::vector<std::string>{td::StartEntry(act)});
  const auto notes = td::StartedNotes(trust::ReadOwnFile(file));
  for (const auto& [who, entries] : names)
    if (who != owner)
      for (const auto& [key, line] : notes)
        if ((" " + line + " ").find(" " + who + " ") != std::string::npos) Check(after.count(who) && after.at(who) == entries);
  const std::string once = trust::ReadOwnFile(file);
  Check(td::NoteStarted(project, {act}));
  Check(trust::ReadOwnFile(file) == once);
  files::RemoveFile(file);
}

void Start(const std::string& program, const std::string& parameters) {
  const auto arguments = sys::StartArguments(parameters);
  const bool spells = arguments && !files::NamesNoFile(program);
  const std::string settings = trust::StartedFiles(program, parameters);
  Check(spells == td::NotStartedText(settings).empty());
  if (!program.empty()) Check(sys::CommandFor({"", program, parameters, "", 5}).has_value() == spells);
  if (arguments) {
    const std::vector<std::string> words = sys::SplitArguments(parameters);
    Check(words.size() == arguments->size());
    // The path crossing reads a plain "\\" as a separator, an argument as a letter: apart from
    // that, the same bytes.
    auto slashed = [](std::string t) {
      for (char& c : t)
        if (c == '\\') c = '/';
      return t;
    };
    for (std::size_t i = 0; i < words.size(); ++i) Check(slashed((*arguments)[i]) == slashed(files::OsPath(words[i])));
  }
  for (const char32_t cp : fuzz::CodePoints(files::Shown(trust::Readable(program + " " + parameters + " " + td::NotStartedText(settings)))))
    Check(!TurnsOrHides(cp));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1 || size > 65536) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    Notes(rest);
    return 0;
  }
  const std::size_t nul = rest.find('\0');
  Start(rest.substr(0, nul), nul == std::string::npos ? std::string() : rest.substr(nul + 1));
  return 0;
}
