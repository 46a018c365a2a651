/*
 * Finds and opens a USB device through the D2XX library and runs a byte protocol with the ELV
 * module on top of it. The base class lists the devices whose description fits, keeps the chosen
 * one as a position among them and opens it at the start of a run. TELV_CSI8 then alternates
 * between two phases, 0 for writing the outputs and 1 for reading the inputs, each made of a
 * request and a wait for its answer. A step sends one request or reads at most one byte, and a
 * missing answer ends the phase after a timeout.
 */
#include "hardware/vendor/io_FTDI.h"

#include "core/Props.h"
#include "core/Translator.h"
#include "hardware/Io_helpers.h"
#include "hardware/Pin_edit.h"
#include "platform/Clock.h"

// ---- FTDI device --------------------------------------------------------------------------------

TFTDIDevice::TFTDIDevice() {
  Name = "FTDI";
  FreePorts();
  BuildPinList();
  OutputCount = 0;
  BaseAddress = 0;
  UpdatePorts();
}

bool TFTDIDevice::DriverLoaded() { return EnsureVendorLibrary(CheckD2xx(), Name); }

// FTDescription holds the text of the device asked for last, so FTDeviceDescription must succeed
// for the wanted index first. An empty Description accepts every device.
bool TFTDIDevice::DescriptionMatches() const { return Description.empty() || Description == FTDescription; }

std::vector<std::string> TFTDIDevice::DeviceList() {
  std::vector<std::string> list{Translate("Kein")};
  if (!DriverLoaded() || FTDeviceCount() != 0) return list;
  for (std::uint32_t n = 1; n <= FTCount; ++n)
    if (FTDeviceDescription(n - 1) == 0 && DescriptionMatches()) list.push_back(FTDescription + " #" + std::to_string(n));
  return list;
}

int TFTDIDevice::FindDeviceIndex() {
  if (!CheckD2xx().Usable() || BaseAddress == 0 || FTDeviceCount() != 0) return -1;
  std::uint32_t accepted = 0;
  for (std::uint32_t j = 0; j < FTCount; ++j)
    if (FTDeviceDescription(j) == 0 && DescriptionMatches() && ++accepted == BaseAddress) return static_cast<int>(j);
  return -1;
}

void TFTDIDevice::getKonfigData() {
  TIOInterface::getKonfigData();
  if (!KonfigDlg) return;
  KonfigDlg->SetCaption(Description);
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  if (!ports.empty()) PinEditor().SetPortliste(ports);
  ListItems = DeviceList();
  // A device chosen earlier may be unplugged now; a position beyond the list falls back to the
  // first entry, no device.
  if (BaseAddress >= ListItems.size()) BaseAddress = 0;
  PendingAddress = BaseAddress;
  KonfigDlg->Rows().AddComboProp(Translate("Ger\xE4t"), PendingAddress, 120, ListItems);
}

void TFTDIDevice::setKonfigData() {
  BaseAddress = static_cast<std::uint16_t>(std::max(0, PendingAddress));
  TIOInterface::setKonfigData();
}

void TFTDIDevice::SimStart() {
  FTHandle = nullptr;
  const int j = FindDeviceIndex();
  // Without a device the base start is skipped too. If only the opening below fails, the run
  // starts with a null handle, on which SendByte and ReadAnswer do nothing.
  if (j < 0) return;
  const TD2xxApi& a = D2xx();
  std::uint32_t location = 0;
  FT_HANDLE h = nullptr;
  // The index travels as the pointer's value, not as an address, as D2XX expects with
  // kFtListByIndex; the location it returns is then passed the same way to OpenEx.
  if (a.ListDevices(reinterpret_cast<void*>(static_cast<std::uintptr_t>(j)), &location,
                    kFtListByIndex | kFtOpenByLocation) == 0 &&
      a.OpenEx(reinterpret_cast<void*>(static_cast<std::uintptr_t>(location)), kFtOpenByLocation, &h) == 0)
    FTHandle = h;
  TIOInterface::SimStart();
}

void TFTDIDevice::SimStop() {
  TIOInterface::SimStop();
  if (FTHandle) {
    const TD2xxApi& a = D2xx();
    if (a.ResetDevice) a.ResetDevice(FTHandle);
    if (a.Close) a.Close(FTHandle);
    FTHandle = nullptr;
  }
}

// ---- ELV CSI 8 ----------------------------------------------------------------------------------

TELV_CSI8_DOUT_Port::TELV_CSI8_DOUT_Port() {
  Name = Translate("Ausg\xE4nge");
  for (int n = 1; n <= 8; ++n) AddPin(Translate("Ausgang") + " " + std::to_string(n), "OUT" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(false);
}

TELV_CSI8_DIN_Port::TELV_CSI8_DIN_Port() {
  Name = Translate("Eing\xE4nge");
  for (int n = 1; n <= 8; ++n) AddPin(Translate("Eingang") + " " + std::to_string(n), "IN" + std::to_string(n), 0, 5.0L, false);
  SetInputPort(true);
}

TELV_CSI8::TELV_CSI8() {
  Name = "ELV-CSI 8";
  ListedLast = true;
  OutPort = &AddPort(std::make_unique<TELV_CSI8_DOUT_Port>());
  InPort = &AddPort(std::make_unique<TELV_CSI8_DIN_Port>());
  BuildPinList();
  OutputCount = 8;
  BaseAddress = 0;
  UpdatePorts();
  Description = "ELV CSI 8";
  HelpContext = 41320;
}

void TELV_CSI8::SimStart() {
  if (!DriverLoaded()) return;
  TFTDIDevice::SimStart();
  if (FTHandle) {
    const TD2xxApi& a = D2xx();
    a.ResetDevice(FTHandle);
    a.SetTimeouts(FTHandle, 100, 100);
    a.SetBaudRate(FTHandle, 38400);
    a.SetDataCharacteristics(FTHandle, 8, 2, 1);  // 8 data bits, 2 stop bits, odd parity
    a.Purge(FTHandle, kFtPurgeTx);
    a.Purge(FTHandle, kFtPurgeRx);
  }
  // Drops what an earlier run left half done; phase 1 means the inputs are asked for before the
  // first output is written.
  Reply.clear();
  OutPort->AwaitingAck = false;
  InPort->AwaitingReply = false;
  Phase = 1;
}

void TELV_CSI8::SendByte(std::uint8_t b) {
  if (!FTHandle) return;
  std::uint32_t done = 0;
  D2xx().Write(FTHandle, &b, 1, &done);
}

void TELV_CSI8::SendEscaped(std::uint8_t b) {
  // 0x01 and 0x04 frame a message and 0x10 announces an escape, so these values cannot appear as
  // plain data. Each is sent as 0x10 and then the value plus 0x10: 0x04 becomes 0x10 0x14.
  switch (b) {
    case 0x01: SendByte(0x10), SendByte(0x11); break;
    case 0x04: SendByte(0x10), SendByte(0x14); break;
    case 0x10: SendByte(0x10), SendByte(0x20); break;
    default: SendByte(b);
  }
}

std::int64_t TELV_CSI8::ElapsedMs() const {
  // Multiplying before dividing keeps the milliseconds: 1,500,000 ticks at 10 MHz give 150. The
  // lower limit of 1 prevents a division by zero.
  return (PerformanceCounter() - askedAt_) * 1000 / std::max<std::int64_t>(1, PerformanceFrequency());
}

// Collects bytes up to 0x04 and returns true once the answer has ended, even if it was too short
// to use; the pins then keep their levels and the phase still ends.
bool TELV_CSI8::TakeInputByte(std::uint8_t b) {
  if (Reply.size() >= kReplyMax) Reply.clear();  // no answer is that long: start again
  Reply += static_cast<char>(b);
  if (b != 0x04) return false;
  // A copy, not a move: GCC 12 takes the bytes of a moved short string for unset.
  const std::string r = Reply;
  Reply.clear();
  // 0x01, the (escaped) input byte, 0x04: a shorter answer holds no input byte.
  if (r.size() < 3) return true;
  int v = static_cast<std::uint8_t>(r[1]);
  if (v == 0x10) {
    if (r.size() < 4) return true;
    const auto e = static_cast<std::uint8_t>(r[2]);
    // Undoes the escape: the answer 0x01 0x10 0x14 0x04 gives 4, which sets only the third input
    // high.
    v = e == 0x11 ? 1 : e == 0x14 ? 4 : 16;
  }
  for (int i = 0; i < 8; ++i) InPort->Pin(i).SetDigital((v >> i) & 1);
  return true;
}

void TELV_CSI8::ReadAnswer() {
  if (!PortRunning || !FTHandle) return;
  std::uint8_t b = 0;
  std::uint32_t got = 0;
  // A library that reports more than the one byte asked for reports nothing we can use.
  const bool came = D2xx().Read(FTHandle, &b, 1, &got) == 0 && got == 1;
  if (came) {
    if (Phase == 0) {
      // Bytes before 0x04 are read and ignored; only the end of the answer counts as the
      // acknowledgement.
      if (b == 0x04) OutPort->AwaitingAck = false;
    } else if (TakeInputByte(b)) {
      InPort->AwaitingReply = false;
    }
    return;
  }
  if (ElapsedMs() < kAnswerTimeoutMs) return;
  // A silent module: what it began is dropped, and it is asked again.
  if (Phase == 0) {
    OutPort->AwaitingAck = false;
    // Needed because LastWritten already equals the pins; without it the unanswered byte would not
    // be sent again until an output changed.
    OutPort->Resend = true;
  } else {
    Reply.clear();
    InPort->AwaitingReply = false;
  }
}

void TELV_CSI8::MachEsJetzt() {
  if (!PortRunning || !IntervalElapsed(10)) return;
  if (Phase == 0) {
    if (OutPort->AwaitingAck) {
      ReadAnswer();
    } else {
      const auto b = static_cast<std::uint8_t>(OutPort->PinsToWord() & 0xFF);
      if (b != OutPort->LastWritten || OutPort->Resend) {
        SendByte(0x01);
        SendByte(0x41);
        SendEscaped(b);
        // A check byte, the XOR of the bytes before it: 0x01 ^ 0x41 ^ b equals b ^ 0x40. It needs
        // escaping as well, since b = 0x41 yields 0x01. The input request below follows the same
        // rule with 0x01 ^ 0x44 = 0x45.
        SendEscaped(b ^ 0x40);
        SendByte(0x04);
        OutPort->LastWritten = b;
        OutPort->Resend = false;
        OutPort->AwaitingAck = true;
        askedAt_ = PerformanceCounter();
      }
    }
    // With unchanged outputs nothing is sent and the phase passes on in the same step, so the
    // inputs are polled without delay.
    if (!OutPort->AwaitingAck) Phase = 1;
  } else {
    if (InPort->AwaitingReply) {
      ReadAnswer();
    } else {
      for (std::uint8_t b : {0x01, 0x44, 0x45, 0x04}) SendByte(b);
      InPort->AwaitingReply = true;
      askedAt_ = PerformanceCounter();
    }
    if (!InPort->AwaitingReply) Phase = 0;
  }
}

KEL_REGISTER_INTERFACE(TELV_CSI8, "elv.bib");
