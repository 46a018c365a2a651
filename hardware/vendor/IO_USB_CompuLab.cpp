#include "hardware/vendor/IO_USB_CompuLab.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "hardware/vendor/CompuLabTransport.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"

namespace compulab {
namespace {

class TNoDriver : public TTransport {
 public:
  std::string Unavailable() override {
    return ByLanguage("Der Treiber des CompuLAB USB ist auf diesem System nicht verf\xFC""gbar.",
                      "The CompuLAB USB driver is not available on this system.",
                      "Le pilote du CompuLAB USB n'est pas disponible sur ce syst\xE8me.");
  }
  int Open(int) override { return -1; }
  void Close(int) override {}
  bool Exchange(int, const std::uint8_t (&)[4], std::uint8_t (&)[8]) override { return false; }
  bool Multiplexer(int, const std::uint8_t (&)[4]) override { return false; }
};

TTransport* gOverride = nullptr;

}  // namespace

TTransport& Transport() {
  if (gOverride) return *gOverride;
  static TNoDriver none;
  return none;
}

void SetTransportForTests(TTransport* t) { gOverride = t; }

}  // namespace compulab

TCompulabUSBAnalogInPort::TCompulabUSBAnalogInPort() {
  for (const char* c : {"A", "B", "C"}) AddPin(ByLanguage("Analog ", "Analogue ", "Analogique ") + c, c, 0, 5.0L, false);
}

TCompulab_USB::TCompulab_USB() {
  AddPort(std::make_unique<TDOutPort>());
  AddPort(std::make_unique<TDInPort>());
  AddPort(std::make_unique<TCompulabUSBAnalogInPort>());
  OutputCount = 8;
  Name = "CompuLAB USB";
  BuildPinList();
  HelpContext = 41366;
}

long double TCompulab_USB::Channel(const std::uint8_t (&b)[8], int k) {
  static const int high[] = {2, 3, 5, 6};
  int low = 0;
  switch (k) {
    case 0: low = b[4] & 0x0F; break;
    case 1: low = b[4] / 15; break;
    case 2: low = b[7] & 0x0F; break;
    default: low = b[7] / 15; break;
  }
  return (low + 4.0L * b[high[k]]) / 1023.0L * 5.0L;
}

void TCompulab_USB::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DeviceList.empty()) {
    DeviceList.push_back(Translate("Kein"));
    for (int n = 1; n <= 9; ++n) DeviceList.push_back("CompuLAB USB #" + std::to_string(n));
  }
  if (ModeList.empty()) ModeList = {Translate("Digital"), Translate("Analog")};
  if (PendingAddress < 0 || PendingAddress >= static_cast<std::int32_t>(DeviceList.size())) PendingAddress = 0;
  LowModeIndex = LowAnalog ? 1 : 0;
  HighModeIndex = HighAnalog ? 1 : 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  TPropRows& rows = KonfigDlg->Rows();
  rows.AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, DeviceList);
  rows.AddCaptionProp(Translate("Modus"));
  rows.AddComboProp("DI0 .. DI3", LowModeIndex, 130, ModeList);
  rows.AddComboProp("DI4 .. DI7", HighModeIndex, 130, ModeList);
}

void TCompulab_USB::setKonfigData() {
  TIOInterface::setKonfigData();
  BaseAddress = static_cast<std::uint16_t>(std::clamp(PendingAddress, 0, 9));
  LowAnalog = LowModeIndex != 0;
  HighAnalog = HighModeIndex != 0;
  UpdatePorts();
}

void TCompulab_USB::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  w.Boolean(LowAnalog);
  w.Boolean(HighAnalog);
}

void TCompulab_USB::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  RequirePortCount(*this, 3);
  RequirePinCount(*this, 0, 8);
  RequirePinCount(*this, 1, 8);
  RequirePinCount(*this, 2, 3);
  TRecordField field("DI0..DI3 analog");
  const bool low = r.Boolean();
  field.Is("DI4..DI7 analog");
  const bool high = r.Boolean();
  LowAnalog = low;
  HighAnalog = high;
  UpdatePorts();
}

void TCompulab_USB::SetMux(std::uint8_t setting) {
  const std::uint8_t in[4] = {0x17, 0x34, setting, 0};
  compulab::Transport().Multiplexer(Handle, in);
  Mux = setting;
}

void TCompulab_USB::SimStart() {
  started_ = false;
  if (BaseAddress == 0) return;
  compulab::TTransport& t = compulab::Transport();
  const std::string why = t.Unavailable();
  if (!why.empty()) {
    ReportDevice(Name, why);
    return;
  }
  Mux = kMuxABC;
  Handle = t.Open(BaseAddress - 1);
  started_ = true;
  TIOInterface::SimStart();
  SetMux(kMuxABC);
}

void TCompulab_USB::SimStop() {
  if (BaseAddress == 0) return;
  TIOInterface::SimStop();
  if (started_ && Handle >= 0) compulab::Transport().Close(Handle);
  started_ = false;
  Handle = -1;
}

void TCompulab_USB::MachEsJetzt() {
  if (BaseAddress == 0 || !started_ || !PortRunning) return;
  TIOPort& out = Port(0);
  if (out.Waiting) return;
  out.Wait(5);
  if (!PortRunning) return;
  const std::uint8_t in[4] = {6, static_cast<std::uint8_t>(out.PinsToWord() & 0xFF), 0, 0};
  std::uint8_t b[8] = {};
  if (!compulab::Transport().Exchange(Handle, in, b)) return;
  TIOPort& di = Port(1);
  for (int i = 0; i < 8; ++i)
    if (i < 4 ? !LowAnalog : !HighAnalog) di.Pin(i).SetDigital(b[1] & (1 << i));
  std::uint8_t next = kMuxABC;
  switch (Mux) {
    case kMuxLow:
      for (int k = 0; k < 4; ++k) di.Pin(k).SetValue(Channel(b, k));
      next = HighAnalog ? kMuxHigh : kMuxABC;
      break;
    case kMuxHigh:
      for (int k = 0; k < 4; ++k) di.Pin(4 + k).SetValue(Channel(b, k));
      next = kMuxABC;
      break;
    default:
      for (int k = 0; k < 3; ++k) Port(2).Pin(k).SetValue(Channel(b, k));
      next = LowAnalog ? kMuxLow : HighAnalog ? kMuxHigh : kMuxABC;
      if (next == kMuxABC) return;
      break;
  }
  SetMux(next);
}

void TCompulab_USB::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  ini.WriteString(section, "Device", HexWord(BaseAddress));
}

void TCompulab_USB::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TCompulab_USB, "HW_Andere.bib");
