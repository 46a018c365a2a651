/*
 * Prepares a process for fuzzing and gives targets their file and text helpers. Init makes a
 * temporary folder and keeps its path in g_dir, which Dir and WriteFile use, so Init must run
 * first. CodePoints needs no setup.
 */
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
// QApplication keeps references to argc and argv, so they must outlive Init.
int g_argc = 1;
char g_name[] = "kel_fuzz";
char* g_argv[] = {g_name, nullptr};

// FTW_DEPTH visits a folder's contents before the folder, since remove() fails on a non-empty one;
// FTW_PHYS keeps the walk from following links out of the tree.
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

std::vector<char32_t> fuzz::CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A stray continuation byte or a sequence cut off by the end costs one byte: a final E2 82
    // gives U+FFFD twice.
    if (n == 1 || i + n > s.size()) {
      out.push_back(c < 0x80 ? c : 0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each further byte adds six: E2 82 AC goes 0x2, 0x82,
    // 0x20AC.
    char32_t v = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(v);
    i += n;
  }
  return out;
}
