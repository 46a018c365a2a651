// The serial devices' readers of outside bytes, chosen by the first byte of the input:
//   0  a COM component record            3  a byte-sequence text (parser, length, preview)
//   1  a user-defined interface record   4  the hardware connections hand-over file
//   2  bytes arriving on a line: the second byte picks the receiver (number, string, byte,
//      user-defined lines) and its sync text length, the rest comes over a pseudo-terminal
//   5  the device settings file with its COM map and the adapter each number met, read as a
//      run's start reads them
// Nothing may crash, hang, or grow beyond its cap.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/PtyLine.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/HardwareConnections.h"
#include "hardware/Hex_Fkt.h"
#include "hardware/serial/Io_com.h"
#include "hardware/serial/io_User.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialIdentity.h"
#include "platform/devices/SerialPortList.h"

namespace {

using fuzz::TheLine;

using fuzz::ReadRecord;

void Receive(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const int kind = data[0] % 4;
  const int channels = 1 + data[0] % 100;
  const std::string sync(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, data[0] >> 5));
  data += 1;
  size -= 1;
  std::unique_ptr<TSerialInterface> itf;
  switch (kind) {
    case 0: itf = std::make_unique<TComZahlEmpfangen>(); break;
    case 1: itf = std::make_unique<TComStringEmpfangen>(); break;
    case 2: itf = std::make_unique<TComByteEmpfangen>(); break;
    default: {
      auto u = std::make_unique<TUserInterface>();
      dynamic_cast<TUserInterfacePort&>(u->Port(0)).SetChannelCount(channels);
      u->BuildPinList();
      itf = std::move(u);
      break;
    }
  }
  if (auto* t = dynamic_cast<TComTextInPort*>(&itf->Port(0))) t->ApplySyncText(sync);
  itf->SetCom(1);
  itf->UpdatePorts();
  itf->SimStart();
  fuzz::PtyLine& line = TheLine();
  for (std::size_t at = 0; at < size || at == 0; at += 2048) {
    line.Send(data + at, std::min<std::size_t>(2048, size - at));
    for (Value clock : {5.0L, 0.0L, 0.0L}) {
      itf->SetOutputValue(0, clock);
      itf->MachEsJetzt();
    }
    if (auto* t = dynamic_cast<TComTextInPort*>(&itf->Port(0)); t && t->Received.size() > TComTextInPort::kReceivedMax)
      __builtin_trap();
    if (auto* u = dynamic_cast<TUserInterfacePort*>(&itf->Port(0)); u && u->LineBuffer.size() > TUserInterfacePort::kLineBufferMax)
      __builtin_trap();
    if (size == 0) break;
  }
  itf->SimStop();
}

void Connections(const std::uint8_t* data, std::size_t size) {
  TMemIniFile ini;
  ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
  THardwareConnections c;
  c.LoadFromIni(ini);
  const int n = static_cast<int>(c.Rows().size());
  std::vector<int> all;
  for (int i = 0; i < n; ++i) {
    (void)c.ShownValue(i);
    all.push_back(i);
  }
  int current = 0;
  if (c.CanChange(all, current)) {
    TConnectionEditor e;
    if (c.EditorFor(current, e)) {
      e.Index = 1;
      e.Text = "12345";
      c.ApplyEdit(all, current, e);
    }
  }
  c.SaveToIni(ini);
}

// What the reader gives back is what a device tree could have given: anything longer or of
// another shape would be shown in notes and compared as an adapter.
void CheckAdapter(const serial::TNodeIdentity& id) {
  if (!id.Known) return;
  if (id.Vendor.size() != 4 || id.Product.size() != 4 || id.Serial.size() > 64 || id.UsbPort.size() > 64 ||
      id.Interface.size() > 64 || id.Major > 9999 || (id.Serial.empty() && id.UsbPort.empty()))
    __builtin_trap();
}

void ComIdentity(const std::uint8_t* data, std::size_t size) {
  // An empty tree: what a start finds depends on the file alone, not on this machine's adapters.
  static const std::string tree = [] {
    const std::string t = fuzz::Dir() + "tree";
    files::MakeDirs(t);
    serial::SetDeviceTreeRoot(t);
    return t;
  }();
  const std::string file = files::SettingsDir() + "Devices.ini";
  if (!files::WriteAllAtomic(file, std::string(reinterpret_cast<const char*>(data), size))) return;
  const std::map<int, std::string> map = serial::ComMap();
  if (map.size() > 255) __builtin_trap();
  for (const auto& [number, path] : map) {
    if (number < 1 || number > 255 || path.empty()) __builtin_trap();
    CheckAdapter(serial::RememberedAdapter(number, path));
    const serial::TAdapterRoute route = serial::RouteToAdapter(number, path, nullptr);
    CheckAdapter(route.Own);
    if (route.Followed) __builtin_trap();  // nothing is plugged in the empty tree to follow
    // Within a run, the run's device leads; its own kept entry decides nothing beyond it.
    const serial::TAdapterRoute held = serial::RouteToAdapter(number, path, &route.Own);
    if (held.Followed || held.FoundCom < 0 || held.FoundCom > 255) __builtin_trap();
    const int owner = serial::KeptAdapterOwner(route.Own, number);
    if (owner < 0 || owner > 255 || owner == number) __builtin_trap();
  }
  // The compile's copy takes only marked entries of this machine, each as it reads here.
  const std::string carried = fuzz::Dir() + "Carried.ini";
  files::RemoveFile(carried);
  serial::CopyKeptAdapters(file, carried);
  {
    TIniFile to(carried);
    TIniFile from(file);
    for (const std::string& key : to.ReadSection("COM identity"))
      if (to.ReadString("COM identity", key, "") != from.ReadString("COM identity", key, "")) __builtin_trap();
  }
  // The dialog's Cancel puts back what its change took, and only while the number holds what the
  // change left.
  {
    const serial::TComChange change = serial::SetComDevicePath(9, "/dev/kel-fuzz-none");
    if (change.After.Map != "/dev/kel-fuzz-none" || !change.After.Kept.empty()) __builtin_trap();
    if (!serial::RestoreComNumber(change.Before, change.After)) __builtin_trap();
    if (!(change.Before == change.After) && serial::RestoreComNumber(change.Before, change.After))
      __builtin_trap();  // nothing of it left
  }
  // Entries kept for a path the map no longer names, and numbers out of range.
  TIniFile ini(file);
  for (int number : {0, 1, 9, 255, 256}) {
    const std::string kept = ini.ReadString("COM identity", "COM" + std::to_string(number), "");
    const serial::TNodeIdentity id = serial::RememberedAdapter(number, kept);
    if (id.Known && (number < 1 || number > 255)) __builtin_trap();
    CheckAdapter(id);
  }
  // Written back as a start keeps it, the entry reads as it was written.
  const serial::TNodeIdentity first = serial::RememberedAdapter(9, ini.ReadString("COM identity", "COM9", ""));
  if (first.Known) {
    serial::RememberAdapter(9, "/dev/kel-fuzz", first);
    const serial::TNodeIdentity again = serial::RememberedAdapter(9, "/dev/kel-fuzz");
    if (!again.Known || again.Vendor != first.Vendor || again.Product != first.Product || again.Serial != first.Serial ||
        again.UsbPort != first.UsbPort || again.Interface != first.Interface || again.Major != first.Major)
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  FreeComPortTable();
  const std::uint8_t which = data[0];
  ++data;
  --size;
  switch (which % 6) {
    case 0: ReadRecord<TComInterface>(data, size); break;
    case 1: ReadRecord<TUserInterface>(data, size); break;
    case 2: Receive(data, std::min<std::size_t>(size, 8192)); break;
    case 3: {
      const std::string text(reinterpret_cast<const char*>(data), size);
      std::array<std::uint8_t, kByteSequenceBuffer> buf;
      const int n = ParseByteSequence(text, buf);
      if (n > 255 || buf[static_cast<std::size_t>(n)] != 0) __builtin_trap();
      if (ByteSequencePreview(text).size() > 255) __builtin_trap();
      (void)ByteSequenceLength(text);
      break;
    }
    case 4: Connections(data, size); break;
    default: ComIdentity(data, size); break;
  }
  FreeComPortTable();
  return 0;
}
