#pragma once
// The disks the disk notes target and its seeds stand in for folders of the fuzzer's own folder:
// the kinds a build machine cannot mount. The seeds' notes name these disks by the same lasting
// names, so a seed's disk keys are keys the target's disks have.
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzCommon.h"
#include "platform/DiskKind.h"
#include "platform/Files.h"

namespace fuzz {

struct StandInDisk {
  const char* folder;
  disk::TDisk disk;
};

// A stick named by its UUID, another stick, a stick whose name cannot be found, an SMB share
// without the server's numbers, and a local disk that keeps them.
inline const StandInDisk kStandInDisks[] = {
    {"stick", {false, "vfat", "uuid:B450-4E0A"}},
    {"stick2", {false, "vfat", "uuid:1C2D-3E4F"}},
    {"unnamed", {false, "exfat", ""}},
    {"share", {false, "cifs", ""}},
    {"local", {true, "ext4", ""}},
};

// The canonical folder the stand-ins lie in (made, stood in once per process), ending in "/".
inline const std::string& StandInRoot() {
  static const std::string root = [] {
    files::MakeDirs(Dir() + "disks/");
    char* real = ::realpath((Dir() + "disks").c_str(), nullptr);
    if (!real) std::abort();
    const std::string r = std::string(real) + "/";
    std::free(real);
    for (const StandInDisk& d : kStandInDisks) {
      files::MakeDirs(r + d.folder + "/");
      disk::SetDiskForTests(r + d.folder, d.disk);
    }
    return r;
  }();
  return root;
}

}  // namespace fuzz
