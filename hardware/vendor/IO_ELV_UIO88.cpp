/*
 * Drives the UIO88 module with short framed messages over the D2XX serial calls. TUIO88 finds the
 * modules, opens one at SimStart and gives its handle to both ports; its step function then calls
 * the output port and the input port alternately. The output port sends a byte when its pins
 * change, while the input port sends a request and collects the answer one byte per step. SimStop
 * closes the handle and clears all three copies, so the ports must not use theirs outside a run.
 */
#include "hardware/vendor/IO_ELV_UIO88.h"

#include <algorithm>

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/UiServices.h"
#include "platform/devices/VendorLibrary.h"

TVendorFamily<TUio88Api>& Uio88Binding() {
  static TVendorFamily<TUio88Api> b{
      "UIO88.DLL",
      {"FT_OpenEx", "FT_Close", "FT_SetBaudRate", "FT_SetDataCharacteristics", "FT_SetFlowControl", "FT_SetTimeouts",
       "FT_Write", "FT_Read", "FT_Purge", "FT_ListDevices", "FT_SetChars"},
      [](const vendor::TLibrary& l, TUio88Api& a) {
        a.OpenEx = l.Bind<FT_OpenExFn>("FT_OpenEx");
        a.Close = l.Bind<FT_HandleFn>("FT_Close");
        a.SetBaudRate = l.Bind<FT_SetBaudRateFn>("FT_SetBaudRate");
        a.SetDataCharacteristics = l.Bind<FT_SetDataCharacteristicsFn>("FT_SetDataCharacteristics");
        a.SetFlowControl = l.Bind<FT_SetFlowControlFn>("FT_SetFlowControl");
        a.SetTimeouts = l.Bind<FT_SetTimeoutsFn>("FT_SetTimeouts");
        a.Write = l.Bind<FT_TransferFn>("FT_Write");
        a.Read = l.Bind<FT_TransferFn>("FT_Read");
        a.Purge = l.Bind<FT_PurgeFn>("FT_Purge");
        a.ListDevices = l.Bind<FT_ListDevicesFn>("FT_ListDevices");
        a.SetChars = l.Bind<FT_SetCharsFn>("FT_SetChars");
      }};
  return b;
}

bool LoadUIO88DLL() { return Uio88Binding().Load(); }

namespace uio88 {

// Escaping keeps STX, ETX and ESC out of the data, so the first ETX always ends the frame. With
// command 'o', 0x41 gives 02 6F 41 03, while 0x03 gives 02 6F 05 13 03.
std::vector<std::uint8_t> Frame(char command, std::uint8_t b) {
  std::vector<std::uint8_t> f{kStx, static_cast<std::uint8_t>(command)};
  if (b == kStx || b == kEtx || b == kEsc) {
    f.push_back(kEsc);
    f.push_back(static_cast<std::uint8_t>(b + 0x10));
  } else {
    f.push_back(b);
  }
  f.push_back(kEtx);
  return f;
}

int InputByte(const std::string& a) {
  // The size test comes first because front(), back() and the accesses to a[1], a[2] and a[3] all
  // rely on it.
  if (a.size() < 4 || a.front() != static_cast<char>(kStx) || a.back() != static_cast<char>(kEtx) || a[1] != 'I')
    return -1;
  // The cast to unsigned matters where char is signed: an input byte of 0x80 or more would
  // otherwise come out negative and pass for an invalid answer.
  const auto third = static_cast<std::uint8_t>(a[2]);
  if (third != kEsc) return third;
  // Reverses the + 0x10 of Frame: 02 49 05 13 03 returns 3.
  switch (static_cast<std::uint8_t>(a[3])) {
    case 0x12: return 0x02;
    case 0x13: return 0x03;
    case 0x15: return 0x05;
    default: return 0;
  }
}

}  // namespace uio88

namespace {
// The steps test this before each use of the table, whose pointers are null without the library.
bool Usable() { return Uio88Binding().Loaded(); }
void Send(FT_HANDLE h, std::vector<std::uint8_t> bytes) {
  std::uint32_t done = 0;
  Uio88().Write(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done);
}
}  // namespace

TUIO88DOutPort::TUIO88DOutPort() {
  // The port must end up with exactly eight pins, since readFromStream requires that number for
  // both ports.
  FreePins();
  for (int i = 0; i < 8; ++i)
    AddPin(ByLanguage("Ausgang ", "Output ", "Sortie ") + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(false);
}

void TUIO88DOutPort::MachEsJetzt() {
  if (!PortRunning || !Usable()) return;
  const auto b = static_cast<std::uint8_t>(PinsToWord() & 0xFF);
  if (b != LastSent) {
    Send(Handle, uio88::Frame('o', b));
    LastSent = b;
  }
  // The wait is taken even when nothing was sent, so an unchanged output still spaces out the
  // steps.
  Wait(TUIO88::kWaitMs);
}

TUIO88DInPort::TUIO88DInPort() {
  FreePins();
  for (int i = 0; i < 8; ++i)
    AddPin(ByLanguage("Eingang ", "Input ", "Entr\xE9""e ") + std::to_string(i), "DI" + std::to_string(i), 0, 5.0L, false);
  SetInputPort(true);
}

// Drops what the last run left open; otherwise the first step would wait for an answer to an old
// request.
void TUIO88DInPort::SimStart() {
  TDInPort::SimStart();
  RequestSent = false;
  Received.clear();
  LostReported = false;
}

// Clearing RequestSent makes the next input step ask again. The message is limited to one per run
// because a silent module brings control here after every timeout.
void TUIO88DInPort::AnswerLost() {
  RequestSent = false;
  Received.clear();
  if (LostReported) return;
  LostReported = true;
  ReportDevice("ELV-UIO88",
               ByLanguage("Die Eing\xE4nge antworten nicht oder ung\xFCltig; die Abfrage wird wiederholt.",
                          "The inputs did not answer or answered garbled; the request is repeated.",
                          "Les entr\xE9" "es ne r\xE9pondent pas ou mal ; la demande est r\xE9p\xE9t\xE9" "e."));
}

// Works as a small state machine so that no call waits for a whole answer: one step sends the
// request, later steps each read at most one byte. A plain four-byte answer thus needs at least
// five input steps, with output steps in between.
void TUIO88DInPort::MachEsJetzt() {
  if (!PortRunning || !Usable()) return;
  const auto sinceMs = [](std::int64_t at) {
    // Ticks to milliseconds: 2,500,000 ticks at 10,000,000 per second are 250 ms, which just
    // reaches the timeout.
    return static_cast<double>(PerformanceCounter() - at) * 1000.0 / static_cast<double>(PerformanceFrequency());
  };
  // Tested before the request below, so a lost answer is asked for again within the same step.
  if (RequestSent && sinceMs(RequestAt) >= kAnswerTimeoutMs) AnswerLost();
  if (!RequestSent) {
    // Throws away late bytes of an earlier answer, which would otherwise be read as the start of
    // the new one.
    Uio88().Purge(Handle, kFtPurgeRx);
    Send(Handle, {uio88::kStx, 'I', uio88::kEtx});
    RequestSent = true;
    RequestAt = PerformanceCounter();
    Wait(TUIO88::kWaitMs);
    return;
  }
  std::uint8_t c = 0;
  std::uint32_t n = 0;
  Uio88().Read(Handle, &c, 1, &n);
  if (n == 0) return;
  Received += static_cast<char>(c);
  if (c != uio88::kEtx) {
    // Only the text is dropped at the 17th byte; the request stays open, and without a valid
    // answer the timeout repeats it.
    if (Received.size() > uio88::kMaxAnswer) Received.clear();
    return;
  }
  const int b = uio88::InputByte(Received);
  if (b < 0) {
    AnswerLost();
    return;
  }
  SetPinsFromWord(static_cast<std::uint16_t>(b));
  RequestSent = false;
  Received.clear();
}

TUIO88::TUIO88() {
  Name = "ELV-UIO88";
  // The outputs are port 0 and the inputs port 1. Out and In only point to the ports; the Ports
  // list owns them.
  Out = &AddPort(std::make_unique<TUIO88DOutPort>());
  In = &AddPort(std::make_unique<TUIO88DInPort>());
  BuildPinList();
  OutputCount = 8;
  BaseAddress = 0;
  UpdatePorts();
  HelpContext = 41364;
}

// Rebuilds Serials with the serial numbers of the attached UIO88 modules; it stays empty if the
// library or the device count cannot be had.
void TUIO88::ListDevices() {
  if (!LoadUIO88DLL()) {
    Serials.clear();
    return;
  }
  const TUio88Api& a = Uio88();
  if (Handle) {
    a.Purge(Handle, kFtPurgeRx);
    a.Purge(Handle, kFtPurgeTx);
  }
  Serials.clear();
  std::uint32_t n = 0;
  if (a.ListDevices(&n, nullptr, kFtListNumberOnly) != 0) return;
  n = std::min<std::uint32_t>(n, 255);
  for (std::uint32_t i = 0; i < n; ++i) {
    // When listing by index, D2XX takes the index itself in the pointer argument, not the address
    // of a variable.
    void* index = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i));
    char d[64] = {};
    a.ListDevices(index, d, kFtListByIndex | kFtOpenByDescription);
    // Other FTDI devices are skipped, so a position in Serials can differ from the D2XX index: a
    // module at index 2 behind two foreign devices becomes Serials[0].
    if (DescriptionOf(d) != "ELV USB-I/O-Interface") continue;
    char s[64] = {};
    a.ListDevices(index, s, kFtListByIndex | 1);
    Serials.push_back(DescriptionOf(s));
  }
}

void TUIO88::getKonfigData() {
  TIOInterface::getKonfigData();
  if (DeviceList.empty()) {
    // Entry 0 stands for no device, so the combo index equals BaseAddress and module n is
    // Serials[n - 1].
    DeviceList.push_back(Translate("Kein"));
    ListDevices();
    for (std::size_t n = 1; n <= Serials.size(); ++n) DeviceList.push_back("ELV - UIO88 #" + std::to_string(n));
  }
  // The stored number may exceed the list: with two modules the list has three entries, and a
  // pending 3 falls back to 0.
  if (PendingAddress < 0 || PendingAddress >= static_cast<std::int32_t>(DeviceList.size())) PendingAddress = 0;
  if (!KonfigDlg) return;
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 130, DeviceList);
}

void TUIO88::setKonfigData() {
  TIOInterface::setKonfigData();
  ListDevices();
  BaseAddress = static_cast<std::uint16_t>(std::max(PendingAddress, 0));
  // Device number 2 takes Serials[1]. With no device chosen, or fewer modules attached than the
  // number asks for, the earlier serial is kept.
  if (BaseAddress != 0 && Serials.size() >= BaseAddress) PreferredSerial = Serials[BaseAddress - 1u];
  UpdatePorts();
}

void TUIO88::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // Must stay the last item after the base class data, in the order readFromStream expects.
  w.String(PreferredSerial);
}

void TUIO88::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  RequirePortCount(*this, 2);
  RequirePinCount(*this, 0, 8);
  RequirePinCount(*this, 1, 8);
  TRecordField field("Serial number");
  std::string serial = r.String();
  // An FTDI serial number fits the 64-byte list answer.
  field.Check(serial.size() < 64);
  PreferredSerial = std::move(serial);
  UpdatePorts();
}

void TUIO88::SimStart() {
  started_ = false;
  // Without the library nothing may be called: the module stays idle.
  if (!EnsureVendorLibrary(Uio88Binding().Check(), Name)) return;
  const TUio88Api& a = Uio88();
  ListDevices();
  Handle = nullptr;
  FT_STATUS s = a.OpenEx(const_cast<char*>(PreferredSerial.c_str()), 1, &Handle);
  // The chosen number is tried only when the preferred serial cannot be opened, so a module keeps
  // its project even if the list order changes.
  if (s != 0 && BaseAddress != 0 && Serials.size() >= BaseAddress) {
    PreferredSerial = Serials[BaseAddress - 1u];
    Handle = nullptr;
    s = a.OpenEx(const_cast<char*>(PreferredSerial.c_str()), 1, &Handle);
  }
  if (s != 0) Handle = nullptr;
  a.SetBaudRate(Handle, 9600);
  // Eight data bits, one stop bit and even parity in D2XX terms; the module and this line must
  // agree or the frames arrive garbled.
  a.SetDataCharacteristics(Handle, 8, 0, 2);
  a.SetFlowControl(Handle, 0, 0x11, 0x13);
  a.SetChars(Handle, 0, 0, 0, 0);
  // A read gives up after 1 ms, which keeps an input step short when no byte has come.
  a.SetTimeouts(Handle, 1, 0);
  // The ports hold copies of the handle, so they must be set before the first step.
  Out->Handle = In->Handle = Handle;
  started_ = true;
  TIOInterface::SimStart();
}

void TUIO88::SimStop() {
  TIOInterface::SimStop();
  // started_ ensures that a stop without a completed start, or a second stop, does not call Close.
  if (started_ && Usable()) Uio88().Close(Handle);
  started_ = false;
  Handle = nullptr;
  Out->Handle = In->Handle = nullptr;
}

void TUIO88::MachEsJetzt() {
  // A wait begun by either port holds back both, so the two never talk to the module at the same
  // time.
  if (BaseAddress == 0 || Out->Waiting || In->Waiting || !PortRunning || !started_) return;
  if (OutputTurn) {
    Out->MachEsJetzt();
    OutputTurn = false;
  } else {
    In->MachEsJetzt();
    OutputTurn = true;
  }
}

void TUIO88::SaveSettings(TCustomIniFile& ini, const std::string& section) {
  ini.WriteString(section, "Name", Name);
  // LoadSettings reads these same key names, so changing a spelling on one side alone loses the
  // stored setting.
  ini.WriteString(section, "Device", HexWord(BaseAddress));
  ini.WriteString(section, "Prefered_SerialNo", PreferredSerial);
}

void TUIO88::LoadSettings(TCustomIniFile& ini, const std::string& section) {
  // A missing entry reads as 0000, meaning no device is chosen and the steps do nothing.
  BaseAddress = HexToWord(ini.ReadString(section, "Device", "0000"));
  PreferredSerial = ini.ReadString(section, "Prefered_SerialNo", "");
  UpdatePorts();
}

KEL_REGISTER_INTERFACE(TUIO88, "elv.bib");

KEL_VENDOR_ENTRIES(Uio88Binding())
