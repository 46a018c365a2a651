// The open calls of the C library, seen before they go on: the program's own definitions come
// first in the symbol lookup, so the libraries' calls pass here too.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

#include "hardware/OpenWatch.h"

namespace {
std::atomic<bool> g_watching{false};
std::mutex g_mutex;
std::vector<std::string>* g_paths = nullptr;
std::function<void(const std::string&)>* g_hook = nullptr;

void Seen(const char* path) {
  if (!g_watching.load(std::memory_order_relaxed) || !path) return;
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_paths) g_paths->emplace_back(path);
    if (g_hook) hook = *g_hook;
  }
  // Outside the lock: the hook may open files itself.
  if (hook) hook(path);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }
}  // namespace

TOpenWatch::TOpenWatch() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_paths = new std::vector<std::string>;
  g_watching = true;
}

TOpenWatch::~TOpenWatch() {
  g_watching = false;
  std::lock_guard<std::mutex> lock(g_mutex);
  delete g_paths;
  g_paths = nullptr;
  delete g_hook;
  g_hook = nullptr;
}

void TOpenWatch::OnOpen(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  delete g_hook;
  g_hook = new std::function<void(const std::string&)>(std::move(hook));
}

std::vector<std::string> TOpenWatch::Paths() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_paths ? *g_paths : std::vector<std::string>{};
}

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Seen(path);
  static auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Seen(path);
  static auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Seen(path);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list a;
    va_start(a, flags);
    mode = static_cast<mode_t>(va_arg(a, int));
    va_end(a);
  }
  Seen(path);
  static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* how) {
  Seen(path);
  static auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
  return next(path, how);
}

FILE* fopen64(const char* path, const char* how) {
  Seen(path);
  static auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
  return next(path, how);
}

}  // extern "C"
