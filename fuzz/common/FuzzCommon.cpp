#include "fuzz/common/FuzzCommon.h"

#include <ftw.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>

#include "core/TrustDetail.h"
#include "platform/Files.h"

namespace fuzz {

namespace {
std::string g_dir;
QApplication* g_app = nullptr;
int g_argc = 1;
char g_name[] = "kel_fuzz";
char* g_argv[] = {g_name, nullptr};

void RemoveDir() {
  ::nftw(
      g_dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}
}  // namespace

void Init() {
  if (g_app) return;
  char tmpl[] = "/tmp/kel_fuzz_XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_dir = std::string(tmpl) + "/";
  std::atexit(RemoveDir);  // the files the inputs were written to go with the process
  ::setenv("KELVANTO_HOME", (g_dir + "home").c_str(), 1);
  // The account's notes of started folders: the fuzzer's own, never the account's.
  ::setenv("KELVANTO_TEST_NOTES", (g_dir + "home/Settings/TrustNotes.ini").c_str(), 1);
  trust::detail::gTestNotesFile = [] { return std::string(std::getenv("KELVANTO_TEST_NOTES")); };
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  files::MakeDirs(g_dir + "home");
  g_app = new QApplication(g_argc, g_argv);
}

const std::string& Dir() { return g_dir; }

std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::string path = g_dir + name;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
