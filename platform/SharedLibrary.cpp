#include "platform/SharedLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace shlib {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name the loader opens the descriptor by. The loader knows a library it has loaded by the
// name it was loaded under, so another library loaded earlier through a descriptor of the same
// number would be handed back in place of this one: the name gets a further "/" until no
// library holds it.
std::string LoaderName(int fd) {
  std::string name = "/proc/self/fd/" + std::to_string(fd);
  for (int i = 0; i < 64; ++i) {
    void* old = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!old) break;
    link_map* map = nullptr;
    const bool sameName = ::dlinfo(old, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && name == map->l_name;
    ::dlclose(old);
    // Found by its file, not by the name: that is this very library, already loaded.
    if (!sameName) break;
    name.insert(name.size() - std::to_string(fd).size(), "/");
  }
  return name;
}

bool ReadAt(int fd, std::uint64_t pos, void* out, std::size_t n) {
  return ::pread(fd, out, n, static_cast<off_t>(pos)) == static_cast<ssize_t>(n);
}

// The RPATH and RUNPATH texts of a 64-bit ELF file; nullopt when the file is not one we can
// read (the loader refuses it then anyway) or when it needs a library named by a path: the
// loader opens such a name as it stands, a file that may change unseen after the question.
std::optional<std::vector<std::string>> SearchPaths(int fd) {
  Elf64_Ehdr eh{};
  if (!ReadAt(fd, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum > 512)
    return std::nullopt;
  std::vector<Elf64_Phdr> ph(eh.e_phnum);
  if (!ph.empty() && !ReadAt(fd, eh.e_phoff, ph.data(), ph.size() * sizeof(Elf64_Phdr))) return std::nullopt;
  std::vector<std::string> out;
  for (const Elf64_Phdr& d : ph) {
    if (d.p_type != PT_DYNAMIC) continue;
    if (d.p_filesz > (1u << 20)) return std::nullopt;
    std::vector<Elf64_Dyn> dyn(d.p_filesz / sizeof(Elf64_Dyn));
    if (!dyn.empty() && !ReadAt(fd, d.p_offset, dyn.data(), dyn.size() * sizeof(Elf64_Dyn))) return std::nullopt;
    std::uint64_t strtab = 0;
    std::vector<std::uint64_t> offsets, needed;
    for (const Elf64_Dyn& e : dyn) {
      if (e.d_tag == DT_NULL) break;
      if (e.d_tag == DT_STRTAB) strtab = e.d_un.d_ptr;
      if (e.d_tag == DT_RPATH || e.d_tag == DT_RUNPATH) offsets.push_back(e.d_un.d_val);
      if (e.d_tag == DT_NEEDED) needed.push_back(e.d_un.d_val);
    }
    if (offsets.empty() && needed.empty()) continue;
    // The string table is named by its address: the load segment that holds it gives its place.
    std::optional<std::uint64_t> base;
    for (const Elf64_Phdr& l : ph)
      if (l.p_type == PT_LOAD && strtab >= l.p_vaddr && strtab - l.p_vaddr < l.p_filesz) base = strtab - l.p_vaddr + l.p_offset;
    if (!base) return std::nullopt;
    for (std::uint64_t off : offsets) {
      char buf[4096] = {};
      const ssize_t n = ::pread(fd, buf, sizeof buf - 1, static_cast<off_t>(*base + off));
      if (n <= 0) return std::nullopt;
      buf[n] = '\0';
      out.emplace_back(buf);
    }
    for (std::uint64_t off : needed) {
      char buf[4096] = {};
      const ssize_t n = ::pread(fd, buf, sizeof buf - 1, static_cast<off_t>(*base + off));
      if (n <= 0 || std::strchr(buf, '/')) return std::nullopt;
    }
  }
  return out;
}

}  // namespace

TOpenFile::~TOpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TOpenFile::Open(const std::string& absolutePath) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (absolutePath.empty() || absolutePath[0] != '/') return false;
  fd_ = ::open(absolutePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

bool SearchesWritableFolders(int fd, const std::string& path) {
  const auto paths = SearchPaths(fd);
  if (!paths) return true;
  const std::string origin = FolderOf(path);
  for (const std::string& text : *paths) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t colon = text.find(':', start);
      std::string dir = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      for (const char* token : {"${ORIGIN}", "$ORIGIN"})
        for (std::size_t at; (at = dir.find(token)) != std::string::npos;) dir.replace(at, std::strlen(token), origin);
      if (dir.empty()) dir = ".";
      if (::access(dir.c_str(), W_OK) == 0) return true;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  return false;
}

void* Load(const TOpenFile& f) { return LoadFd(f.Fd()); }

void* LoadFd(int fd) {
  if (fd < 0) return nullptr;
  return ::dlopen(LoaderName(fd).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void Unload(void* handle) {
  if (handle) ::dlclose(handle);
}

void* Entry(void* handle, const char* name) {
  if (!handle) return nullptr;
  void* p = ::dlsym(handle, name);
  if (!p) p = ::dlsym(handle, (std::string("_") + name).c_str());
  return p;
}

std::string LastError() {
  const char* e = ::dlerror();
  return e ? e : "";
}

}  // namespace shlib
