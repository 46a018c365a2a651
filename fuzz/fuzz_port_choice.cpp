// A COM number's port chosen while its line is open, as the Hardware dialog chooses it (also
// during a compiled program's run, F6), read from the two files that hold it: the hardware
// hand-over file (one section per component, its "COM" key) and the device settings file
// (Settings/Devices.ini: the [COM] map and the adapters each number met).
// The first byte picks the COM row that is changed (bits 0-1, among the file's COM rows), the
// port chosen for it (bits 2-5, an entry of the list the dialog offers) and whether the dialog
// ends with Cancel (bit 6); the rest is the hand-over file, a NUL byte, and the settings file.
// The seeds name a pseudo-terminal "/kel-port"; the target puts its own in its place.
//
// Every value the dialog shows for a COM number spells it "COM n", as every sentence does.
// A line open on the number before the choice knows it was chosen away from once the map of the
// number changed, and not after it is opened again; a line opened and closed leaves its
// terminal as it was found, not exclusive. The Cancel puts the number's map back. Written back,
// the hand-over file gets no key it did not hold.
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzCommon.h"
#include "hardware/DeviceAdvice.h"
#include "hardware/HardwareConnections.h"
#include "hardware/IO_srial.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/devices/SerialPort.h"
#include "platform/devices/SerialPortList.h"

namespace {

int gSlave = -1;
std::string gPort;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "port choice: %s %s\n", what, detail.c_str());
  std::abort();
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  int master = -1;
  char name[128] = {};
  if (::openpty(&master, &gSlave, name, nullptr, nullptr) != 0) Fail("no pseudo-terminal");
  gPort = name;
  // An empty device tree: the pseudo-terminal is no USB adapter, what a file keeps decides.
  const std::string tree = fuzz::Dir() + "tree";
  files::MakeDirs(tree + "/dev/char/");
  serial::SetDeviceTreeRoot(tree);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool Decimal(const std::string& s, int& n) {
  if (s.empty() || s.size() > 3) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

std::set<std::pair<std::string, std::string>> Keys(const TCustomIniFile& ini) {
  std::set<std::pair<std::string, std::string>> out;
  for (const std::string& s : ini.ReadSections())
    for (const std::string& k : ini.ReadSection(s)) out.insert({s, k});
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  Setup();
  if (size < 1 || size > 64 * 1024) return 0;
  const std::uint8_t pick = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string handOverText = rest.substr(0, nul);
  const std::string devices = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
  FreeComPortTable();
  if (!files::WriteAllAtomic(files::SettingsDir() + "Devices.ini", Replaced(devices, "/kel-port", gPort))) return 0;

  TMemIniFile handOver;
  handOver.SetText(handOverText);
  const auto keysBefore = Keys(handOver);
  THardwareConnections model;
  model.LoadFromIni(handOver);
  std::vector<int> comRows;
  for (int i = 0; i < static_cast<int>(model.Rows().size()); ++i) {
    const THardwareConnection& row = model.Rows()[static_cast<std::size_t>(i)];
    const std::string shown = model.ShownValue(i);
    int n = 0;
    if (row.Kind != "COM" || !Decimal(row.Value, n)) continue;
    comRows.push_back(i);
    if (n <= 0) continue;
    const std::string name = ComName(n);
    if (shown.compare(0, name.size(), name) != 0) Fail("COM number not spelt as in sentences", shown);
    const std::string after = shown.substr(name.size());
    if (after.compare(0, 3, " = ") != 0 && after.compare(0, 1, ":") != 0 && after.compare(0, 2, " :") != 0)
      Fail("COM number run into its text", shown);
  }
  if (comRows.empty()) return 0;
  const int row = comRows[static_cast<std::size_t>(pick & 3) % comRows.size()];
  int number = 0;
  Decimal(model.Rows()[static_cast<std::size_t>(row)].Value, number);

  // The number's line open before the choice, where the map leads it to the terminal.
  termios found{};
  if (::tcgetattr(gSlave, &found) != 0) Fail("terminal unreadable");
  serial::TCate line;
  const auto take = [&] {
    try {
      line.SetPort(number);
    } catch (const serial::ECommError&) {
    }
  };
  if (number > 0) take();
  const bool open = line.Connected();
  if (open && line.ChosenAnew()) Fail("a line just opened is chosen away from");

  const auto map = serial::ComMap();
  const std::string mappedBefore = map.count(number) ? map.at(number) : std::string();
  const unsigned long long countBefore = serial::PortChoiceCount(number);
  TConnectionEditor editor;
  if (model.EditorFor(row, editor) && editor.IsCom) {
    editor.Port.ListAllPseudoTerminals(true);
    if (!editor.Port.Items.empty())
      editor.Port.Index = static_cast<std::int32_t>(((pick >> 2) & 15) % editor.Port.Items.size());
    model.ApplyEdit({row}, row, editor);
    const auto now = serial::ComMap();
    const std::string mappedNow = now.count(number) ? now.at(number) : std::string();
    const unsigned long long countNow = serial::PortChoiceCount(number);
    if (mappedNow != mappedBefore && countNow == countBefore) Fail("a new port went uncounted", mappedNow);
    if (open && countNow != countBefore && !line.ChosenAnew()) Fail("the open line missed the choice");
    if (open && countNow == countBefore && line.ChosenAnew()) Fail("the open line chosen away without a choice");
    if (pick & 64) {
      model.Discard();
      const auto back = serial::ComMap();
      if ((back.count(number) ? back.at(number) : std::string()) != mappedBefore) Fail("the Cancel left the new port");
    }
  }
  if (number > 0) {
    take();
    if (line.Connected() && line.ChosenAnew()) Fail("a line opened again is still chosen away from");
  }
  line.SetPort(0);
  termios after{};
  if (::tcgetattr(gSlave, &after) != 0 || !SameSettings(found, after)) Fail("the terminal's settings not given back");
  int exclusive = 0;
  if (::ioctl(gSlave, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) Fail("the terminal left exclusive");

  model.SaveToIni(handOver);
  if (Keys(handOver) != keysBefore) Fail("the hand-over file got a key it did not hold");
  FreeComPortTable();
  return 0;
}
