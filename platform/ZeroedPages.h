// Zero-filled scratch memory for tables of millions of entries that live for one pass over a
// board. A fresh mapping of small pages costs one page fault per 4 KiB on first touch, which
// on some machines costs more than the work done in the table; such tables therefore ask the
// system for large pages and take the zeros a fresh mapping already holds.
#pragma once

#include <cstddef>

namespace platform {

class ZeroedPages {
 public:
  ZeroedPages() = default;
  explicit ZeroedPages(std::size_t bytes);
  ~ZeroedPages();
  ZeroedPages(ZeroedPages&& other) noexcept;
  ZeroedPages& operator=(ZeroedPages&& other) noexcept;
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;

  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  void Release();

  void* data_ = nullptr;   // inside the mapping, aligned to a large page where the mapping is large
  void* map_ = nullptr;    // the mapping itself (nullptr for small sizes, taken from the heap)
  std::size_t mapSize_ = 0;
  std::size_t size_ = 0;
};

}  // namespace platform
