#pragma once
// Compiled into every fake vendor library (one .cpp per library, which includes this once):
// a log of each call with its arguments, one line per call, and a script of answers by key,
// reached by the test through the control entries below (tests/support/hardware/FakeVendor.h).
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#define KEL_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// Internal linkage throughout: functions' statics would be unique symbols shared by
// every fake loaded at once, and would keep a fake from unloading.
namespace fakekit {
namespace {

[[maybe_unused]] std::string& LogText() {
  static std::string s;
  return s;
}
[[maybe_unused]] std::map<std::string, std::string>& Script() {
  static std::map<std::string, std::string> m;
  return m;
}

// The call log all fakes share, for the order of calls across libraries: the file that
// KEL_FAKE_SHARED_LOG names (when set), one line "<fake>: <call>" each, and "<fake>: unloaded"
// when the library goes.
#ifndef KEL_FAKE_NAME
#define KEL_FAKE_NAME "fake"
#endif
[[maybe_unused]] void Shared(const char* line) {
  const char* path = std::getenv("KEL_FAKE_SHARED_LOG");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s: %s\n", KEL_FAKE_NAME, line);
    std::fclose(f);
  }
}
__attribute__((destructor)) void Unloaded() { Shared("unloaded"); }

// One log line: the entry's name and its arguments, printf-style.
[[maybe_unused]] void Call(const char* fmt, ...) {
  char buf[4096];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  LogText() += buf;
  LogText() += '\n';
  Shared(buf);
}

[[maybe_unused]] bool Has(const std::string& key) { return Script().count(key) != 0; }
[[maybe_unused]] std::string Text(const std::string& key, const std::string& otherwise = "") {
  auto it = Script().find(key);
  return it == Script().end() ? otherwise : it->second;
}
[[maybe_unused]] long long Num(const std::string& key, long long otherwise) {
  auto it = Script().find(key);
  return it == Script().end() ? otherwise : std::strtoll(it->second.c_str(), nullptr, 0);
}
// "41 00 42" -> the bytes.
[[maybe_unused]] std::vector<std::uint8_t> Bytes(const std::string& text) {
  std::vector<std::uint8_t> out;
  const char* p = text.c_str();
  char* end = nullptr;
  for (;;) {
    const unsigned long v = std::strtoul(p, &end, 16);
    if (end == p) break;
    out.push_back(static_cast<std::uint8_t>(v));
    p = end;
  }
  return out;
}
[[maybe_unused]] std::string Hex(const void* data, long long n) {
  std::string s;
  const auto* b = static_cast<const std::uint8_t*>(data);
  char two[4];
  for (long long i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", b[i]);
    if (i) s += ' ';
    s += two;
  }
  return s;
}
// The next of the ";"-separated values of a key (the last one stays).
[[maybe_unused]] std::string Pop(const std::string& key) {
  auto it = Script().find(key);
  if (it == Script().end()) return {};
  const std::size_t semi = it->second.find(';');
  if (semi == std::string::npos) return it->second;
  std::string first = it->second.substr(0, semi);
  it->second.erase(0, semi + 1);
  return first;
}

}  // namespace
}  // namespace fakekit

KEL_FAKE_EXPORT const char* KelFakeLog() { return fakekit::LogText().c_str(); }
KEL_FAKE_EXPORT void KelFakeSet(const char* key, const char* value) { fakekit::Script()[key] = value; }
KEL_FAKE_EXPORT void KelFakeReset() {
  fakekit::LogText().clear();
  fakekit::Script().clear();
}
KEL_FAKE_EXPORT void KelFakeClearLog() { fakekit::LogText().clear(); }
