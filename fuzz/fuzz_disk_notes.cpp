// What the trust rule reads to tell one disk from another, chosen by bit 0 of the first byte:
//   0  a mount table (the lines of /proc/self/mountinfo), for a folder whose statfs magic the
//      rest of the first byte picks: every line taken is taken field by field, its device number
//      is the one the line names, and the disk found for each device of the table is what the
//      last line of that device says - an SMB share keeps its numbers only with "serverino",
//      nothing else that the magic does not vouch for does, and only a device node has a lasting
//      name.
//   1  the user's notes of started trees, as another copy of the program may have left them,
//      with the disks the fuzzer's folders stand in for (sticks with and without a name, a
//      share, a local disk): a project's Yes to a tree on one of them (the rest of the first
//      byte picks which) guards the tree and every disk the program cannot tell apart from the
//      tree's; noting it again changes nothing; its Yes to nothing takes it out of every note and
//      leaves every place as guarded as the notes had it before.
// Nothing may crash, hang or grow beyond its bounds.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/TrustDetail.h"
#include "fuzz/common/DiskStandIns.h"
#include "fuzz/common/FuzzCommon.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "disk notes: %s %s\n", what, detail.c_str());
  std::abort();
}

// The statfs magics a folder may have: sticks, FUSE, the three SMB ones, a local disk, one the
// program does not know.
constexpr unsigned long kMagics[] = {0x4d44, 0x2011BAB0, 0x65735546, 0xFF534D42, 0xFE534D42, 0x517B, 0xEF53, 0x12345678};
bool Smb(unsigned long magic) { return magic == 0xFF534D42 || magic == 0xFE534D42 || magic == 0x517B; }

bool HasServerino(const std::string& options) {
  std::istringstream in(options);
  for (std::string o; std::getline(in, o, ',');)
    if (o == "serverino") return true;
  return false;
}

// The kernel's line: fields parted by one blank, a blank, tab, newline or backslash in a field
// written as three octal digits; any other byte stands for itself. nullopt for a line not so
// written (blanks doubled, a raw tab, fewer fields, no separator).
std::string Unescape(const std::string& f) {
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i] == '\\' && i + 3 < f.size() && f.find_first_not_of("01234567", i + 1) >= i + 4) {
      out += static_cast<char>((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
      i += 3;
    } else {
      out += f[i];
    }
  return out;
}

std::optional<disk::TMount> AsKernelWrites(const std::string& line) {
  if (line.find('\t') != std::string::npos) return std::nullopt;
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t blank = line.find(' ', at);
    fields.push_back(line.substr(at, blank - at));
    if (fields.back().empty()) return std::nullopt;
    if (blank == std::string::npos) break;
    at = blank + 1;
  }
  std::size_t dash = 6;
  while (dash < fields.size() && fields[dash] != "-") ++dash;
  if (fields.size() < 10 || dash + 2 >= fields.size()) return std::nullopt;
  const std::string& dev = fields[2];
  const std::size_t colon = dev.find(':');
  auto number = [](const std::string& d, unsigned& out) {
    if (d.empty() || d.size() > 10 || d.find_first_not_of("0123456789") != std::string::npos || (d.size() > 1 && d[0] == '0'))
      return false;
    const unsigned long long v = std::stoull(d);
    out = static_cast<unsigned>(v);
    return v <= UINT_MAX;
  };
  disk::TMount m;
  if (colon == std::string::npos || !number(dev.substr(0, colon), m.major) || !number(dev.substr(colon + 1), m.minor))
    return std::nullopt;
  m.root = Unescape(fields[3]);
  m.mountPoint = Unescape(fields[4]);
  m.kind = Unescape(fields[dash + 1]);
  m.source = Unescape(fields[dash + 2]);
  m.superOptions = dash + 3 < fields.size() ? fields[dash + 3] : std::string();
  return m;
}

bool Same(const disk::TMount& a, const disk::TMount& b) {
  return a.major == b.major && a.minor == b.minor && a.root == b.root && a.mountPoint == b.mountPoint && a.kind == b.kind &&
         a.source == b.source && a.superOptions == b.superOptions;
}

void MountTable(const std::string& table, unsigned long magic) {
  std::map<std::pair<unsigned, unsigned>, disk::TMount> last;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    disk::TMount m;
    if (!disk::ParseMountLine(line, m)) continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t blank = std::min(line.find(' ', at), line.size());
      if (blank > at) fields.push_back(line.substr(at, blank - at));
      at = blank + 1;
    }
    // The device a line names is the one it is taken for: no other number reads as it.
    if (fields.size() < 3 || fields[2] != std::to_string(m.major) + ":" + std::to_string(m.minor))
      Fail("device number read as another", line);
    if (m.kind.empty() || m.source.empty() || m.root.size() > line.size() || m.mountPoint.size() > line.size() ||
        m.kind.size() > line.size() || m.source.size() > line.size() || m.superOptions.size() > line.size())
      Fail("field beyond its line", line);
    if (const auto kernel = AsKernelWrites(line); kernel && !Same(*kernel, m)) Fail("fields taken otherwise than written", line);
    last[{m.major, m.minor}] = m;
  }
  const bool vouched = disk::KeepsNumbers(magic, nullptr);
  std::vector<std::pair<unsigned, unsigned>> devices{{UINT_MAX, UINT_MAX - 1}};
  for (const auto& [dev, m] : last)
    if (devices.size() < 64) devices.push_back(dev);
  for (const auto& dev : devices) {
    const disk::TDisk d = disk::DiskInTable(table, magic, dev.first, dev.second);
    if (vouched) {
      if (!d.keepsNumbers || !d.kind.empty() || !d.lasting.empty()) Fail("a vouched disk looked up");
      continue;
    }
    const auto at = last.find(dev);
    if (at == last.end()) {
      if (d.keepsNumbers || !d.kind.empty() || !d.lasting.empty()) Fail("a disk the table does not name taken for known");
      continue;
    }
    const disk::TMount& m = at->second;
    if (d.kind != m.kind) Fail("kind of another line", m.kind + " / " + d.kind);
    if (d.keepsNumbers != (Smb(magic) && HasServerino(m.superOptions))) Fail("numbers kept wrongly", m.superOptions);
    if (!d.lasting.empty() && (d.keepsNumbers || m.source.rfind("/dev/", 0) != 0 || d.lasting.rfind("uuid:", 0) != 0))
      Fail("lasting name without a device", d.lasting);
  }
}

using trust::detail::Started;

// A new file in the started tree and in a folder of each stand-in disk.
std::vector<std::string> Probes(const std::string& tree) {
  std::vector<std::string> out{tree + "/new.txt"};
  for (const fuzz::StandInDisk& d : fuzz::kStandInDisks) out.push_back(fuzz::StandInRoot() + d.folder + "/x/new.txt");
  return out;
}

std::vector<Started> Places(const std::vector<std::string>& probes) {
  std::vector<Started> out;
  for (const std::string& p : probes) out.push_back(trust::detail::StartedPlace(p));
  return out;
}

void Notes(const std::string& bytes, std::size_t which) {
  using namespace trust::detail;
  const fuzz::StandInDisk& on = fuzz::kStandInDisks[which % std::size(fuzz::kStandInDisks)];
  const std::string root = fuzz::StandInRoot(), tree = root + on.folder + "/tree", project = root + "P.prj";
  for (const fuzz::StandInDisk& d : fuzz::kStandInDisks) files::MakeDirs(root + d.folder + "/x/");
  files::MakeDirs(tree + "/");
  const std::string notes = NotesFile();
  files::MakeDirs(files::FolderPart(notes));
  if (!files::WriteAllAtomic(notes, bytes)) return;
  const std::vector<std::string> probes = Probes(tree);
  const std::vector<Started> before = Places(probes);
  const std::vector<TOutsideAction> acts{{nullptr, "start", "start\ntree " + tree}};
  if (!NoteStarted(project, acts)) Fail("notes not written");
  const std::string once = trust::ReadOwnFile(notes);
  if (once.size() > 2 * bytes.size() + 4096) Fail("notes grew beyond what they hold");
  const std::vector<Started> noted = Places(probes);
  if (noted[0] == Started::No) Fail("started tree unguarded", tree);
  // Every disk the program cannot tell from the tree's: the same one, or one whose name or the
  // tree's cannot be found.
  for (std::size_t i = 0; i < std::size(fuzz::kStandInDisks); ++i) {
    const disk::TDisk& d = fuzz::kStandInDisks[i].disk;
    if (on.disk.keepsNumbers || d.keepsNumbers) continue;
    if ((d.lasting.empty() || on.disk.lasting.empty() || d.lasting == on.disk.lasting) && noted[i + 1] != Started::OnSameDisk)
      Fail("write onto the tree's disk unguarded", probes[i + 1]);
  }
  if (!NoteStarted(project, acts) || trust::ReadOwnFile(notes) != once) Fail("noting again changed the notes");
  if (!NoteStarted(project, {})) Fail("notes not written");
  const std::string owner = ProjectOwner(project);
  for (const auto& [key, line] : StartedNotes(trust::ReadOwnFile(notes))) {
    std::istringstream in(line);
    for (std::string o; in >> o;)
      if (o == owner) Fail("owner left in a note", key);
  }
  // What the notes guarded before, they guard still: another copy's notes survive this one's
  // rewrite (unless they named this project themselves).
  if (bytes.find(owner) == std::string::npos && Places(probes) != before) Fail("another project's note lost in the rewrite");
  files::RemoveFile(notes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Init();
  (void)fuzz::StandInRoot();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) Notes(rest, data[0] >> 1);
  else MountTable(rest, kMagics[(data[0] >> 1) % std::size(kMagics)]);
  return 0;
}
