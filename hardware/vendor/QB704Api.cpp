/*
 * Keeps two tables of function pointers, one for each library, and binds them on demand. Each
 * table remembers the vendor service's generation at which it was filled; once that number moves
 * on, the table counts as stale and the accessors return an empty one. Callers therefore load
 * first and then fetch the table, which the accessors never load themselves. A table set for tests
 * takes precedence over the QB704 library while its generation is current.
 */
#include "hardware/vendor/QB704Api.h"

#include <optional>

#include "hardware/Io_helpers.h"
#include "platform/devices/VendorLibrary.h"

namespace {

struct Bound {
  TQB704Api api;
  unsigned generation = ~0u;
  std::optional<TQB704Api> forTests;
};
Bound& QB() {
  static Bound b;
  return b;
}

struct BoundLine9 {
  TULine9Api api;
  unsigned generation = ~0u;
};
BoundLine9& Line9() {
  static BoundLine9 b;
  return b;
}

}  // namespace

// A current test table counts as loaded; a stale one is dropped here and the real library is tried
// instead.
bool LoadQB704DLL() {
  Bound& b = QB();
  if (b.forTests && b.generation == vendor::Generation()) return true;
  b.forTests.reset();
  if (b.api.From && b.generation == vendor::Generation()) return true;
  const vendor::TLibrary* lib = vendor::Load(kQB704Library);
  // Cleared before the result is examined, so a failed load leaves no pointers from an earlier
  // generation behind.
  b.api = {};
  if (!lib) return false;
  TQB704Api& a = b.api;
  a.OpenDevice = lib->Bind<QB704DeviceFn>("QB704OpenDevice");
  a.CloseDevice = lib->Bind<QB704DeviceFn>("QB704CloseDevice");
  a.MemWriteAddr0 = lib->Bind<QB704WriteFn>("QB704MemWriteAddr0");
  a.MemWriteAddr1 = lib->Bind<QB704WriteFn>("QB704MemWriteAddr1");
  a.MemReadAddr0 = lib->Bind<QB704ReadFn>("QB704MemReadAddr0");
  a.MemReadAddr1 = lib->Bind<QB704ReadFn>("QB704MemReadAddr1");
  a.EppReadData = lib->Bind<QB704ReadFn>("QB704EppReadData");
  a.EppWriteData = lib->Bind<QB704WriteFn>("QB704EppWriteData");
  a.EppReadAddr = lib->Bind<QB704ReadFn>("QB704EppReadAddr");
  a.EppWriteAddr = lib->Bind<QB704WriteFn>("QB704EppWriteAddr");
  a.EppSetAddr = lib->Bind<QB704ValueFn>("QB704EppSetAddr");
  a.GetStatus = lib->Bind<QB704Read32Fn>("QB704GetStatus");
  a.GetInput = lib->Bind<QB704Read32Fn>("QB704GetInput");
  a.SetOutput = lib->Bind<QB704SetOutputFn>("QB704SetOutput");
  a.Set_D5_D0 = lib->Bind<QB704SetD5D0Fn>("QB704Set_D5_D0");
  a.StreamI2C = lib->Bind<QB704StreamI2CFn>("QB704StreamI2C");
  a.ReadI2C = lib->Bind<QB704ReadI2CFn>("QB704ReadI2C");
  a.WriteI2C = lib->Bind<QB704WriteI2CFn>("QB704WriteI2C");
  a.ReadEEPROM = lib->Bind<QB704ReadEEPROMFn>("QB704ReadEEPROM");
  a.WriteEEPROM = lib->Bind<QB704WriteEEPROMFn>("QB704WriteEEPROM");
  a.SetStream = lib->Bind<QB704ValueFn>("QB704SetStream");
  a.BitStreamSPI = lib->Bind<QB704BitStreamFn>("QB704BitStreamSPI");
  a.StreamSPI4 = lib->Bind<QB704StreamSPIFn>("QB704StreamSPI4");
  a.StreamSPI3 = lib->Bind<QB704StreamSPIFn>("QB704StreamSPI3");
  a.From = lib;
  b.generation = vendor::Generation();
  return true;
}

// The reference points to static storage whose contents change with a reload, so fetch it anew
// rather than keep entries. In the empty table every entry is nullptr.
const TQB704Api& QB704() {
  const Bound& b = QB();
  if (b.forTests && b.generation == vendor::Generation()) return *b.forTests;
  static const TQB704Api none;
  return b.generation == vendor::Generation() ? b.api : none;
}

void SetQB704ForTests(const TQB704Api* api) {
  Bound& b = QB();
  if (api) {
    b.forTests = *api;
    b.generation = vendor::Generation();
  } else {
    // Both tables share one generation, which setting a test table has overwritten. Clearing api
    // and the number forces a fresh bind, so older pointers cannot pass as current.
    b.forTests.reset();
    b.api = {};
    b.generation = ~0u;
  }
}

TVendorCheck CheckQB704(const std::vector<const char*>& entries) {
  TVendorCheck c;
  c.Library = kQB704Library;
  c.Loaded = LoadQB704DLL();
  if (!c.Loaded) return c;
  const Bound& b = QB();
  // A test table has no library behind it to search for missing names.
  if (b.forTests) return c;
  if (const auto* lib = static_cast<const vendor::TLibrary*>(b.api.From)) c.MissingEntry = lib->FirstMissing(entries);
  return c;
}

// The entry names equal those of the QB704 library but come from another file, hence the separate
// table and generation.
bool LoadUSBLINE9DLL() {
  BoundLine9& b = Line9();
  if (b.api.From && b.generation == vendor::Generation()) return true;
  b.api = {};
  const vendor::TLibrary* lib = vendor::Load(kULine9Library);
  if (!lib) return false;
  b.api.OpenDevice = lib->Bind<QB704DeviceFn>("QB704OpenDevice");
  b.api.CloseDevice = lib->Bind<QB704DeviceFn>("QB704CloseDevice");
  b.api.SetOutput = lib->Bind<QB704SetOutputFn>("QB704SetOutput");
  b.api.From = lib;
  b.generation = vendor::Generation();
  return true;
}

const TULine9Api& ULine9() {
  static const TULine9Api none;
  const BoundLine9& b = Line9();
  return b.generation == vendor::Generation() ? b.api : none;
}

namespace {
// One list serves both the check and the registration below, so the two cannot drift apart.
const std::vector<const char*> kULine9Calls{"QB704OpenDevice", "QB704CloseDevice", "QB704SetOutput"};
}  // namespace

TVendorCheck CheckULine9() {
  TVendorCheck c;
  c.Library = kULine9Library;
  c.Loaded = LoadUSBLINE9DLL();
  // From is set whenever the load succeeded, so the pointer is valid here.
  if (c.Loaded) c.MissingEntry = static_cast<const vendor::TLibrary*>(Line9().api.From)->FirstMissing(kULine9Calls);
  return c;
}

// Every device of the QB704 family opens and closes its board; the others' entries vary by device.
KEL_VENDOR_ENTRIES(RegisterVendorEntries(kULine9Library, kULine9Calls),
                   RegisterVendorEntries("QB704DLL.dll", {"QB704OpenDevice", "QB704CloseDevice"}))
