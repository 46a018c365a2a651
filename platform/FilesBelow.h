#pragma once
// Writes into folders a project or an archive can bring along, and the guard that holds every
// write by path (platform/Files) below such a folder.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace files {

// Files written into a folder a project or an archive can bring along (a compile's program
// folder, a project's folder): each lands below base and nowhere else. base is opened once (its
// own path is the caller's, links in it followed); every folder below it is opened from the
// handle of the one above without following a link (made where missing, by MakeFoldersBelow),
// and the temporary file and its rename stay inside the last folder's handle. A link in the
// file's place is refused, and so is a relative path with an empty part, "." or "..". False with
// errno set: ELOOP where a link stands on the way, at a folder or at the file.
bool MakeFoldersBelow(const std::string& base, const std::string& relative);
bool WriteBelow(const std::string& base, const std::string& relative, const std::vector<std::uint8_t>& data);
// A regular file copied there with its permission bits (where the disk can hold them: a FAT
// stick gives every file the same, and the copy stands), its date now.
bool CopyBelow(const std::string& base, const std::string& relative, const std::string& source);
// As ReadAll, of the file found below base by the same walk; a link on the way reads nothing.
std::optional<std::vector<std::uint8_t>> ReadBelow(const std::string& base, const std::string& relative);
// The name taken away (a link in its place is taken away itself, never what it names).
bool RemoveBelow(const std::string& base, const std::string& relative);
// A regular file renamed within base; a link at either name refused.
bool RenameBelow(const std::string& base, const std::string& from, const std::string& to);
// The walk's rule for a relative name, for a row that is stored now and walked later (a "./rest"
// row of a project): every part, "/" or "\\" between them, is a name - not empty, ".", "..", nor
// one that reads otherwise once it has crossed to the OS (a NUL ends it there) - and the last
// names a file, not a folder with a separator after it.
bool NamesBelow(const std::string& relative);
// While one lives, every write, copy, folder made, removal and rename by a path below its folder
// (WriteAllAtomic, CopyFileNow, MakeDirs, RemoveFile, RenameFile) goes through the functions
// above, whoever calls it: a writer that takes a path (an INI file, the project's stream) is held
// below the folder as the compile's own copies are. Each path refused for a link on the way is
// noted for TakeRefusedBelow.
class GuardedFolder {
 public:
  explicit GuardedFolder(const std::string& folder);
  ~GuardedFolder();
  GuardedFolder(const GuardedFolder&) = delete;
  GuardedFolder& operator=(const GuardedFolder&) = delete;

 private:
  std::string folder_;
};
// The guarded folder a path lies below and the rest of it; none when it lies below none.
std::optional<std::pair<std::string, std::string>> GuardedPlace(const std::string& path);
void NoteRefusedBelow(const std::string& path);
// For a writer that opens by a path of its own (an append to a recording, its lock file beside
// it, a download): false with errno ELOOP, and the path noted, where the path lies below a guarded
// folder and a link stands on the way to it - at a folder between or at the file. True below no
// guarded folder, and where nothing on the way is a link (a missing folder is the open's to say).
bool FollowsNoLink(const std::string& path);
// The same test without noting the path: whether a write there will be refused for a link, to
// say so before it is tried.
bool LinkOnTheWay(const std::string& path);
// Writes all of p to fd, a write cut short by a signal taken up again; on failure p and n name
// what was not written and errno says why.
bool WriteOn(int fd, const std::uint8_t*& p, std::size_t& n);
// The paths refused for a link since the last call, in their order.
std::vector<std::string> TakeRefusedBelow();

// CopyFileNow outside a guarded folder is CopyBelow of the target's own folder: a link in the
// target's place is refused, and a disk that cannot hold permission bits keeps the copy.

}  // namespace files
