// The Meilhaus cards' readers of outside values, chosen by the first byte:
//   0  a device record (the second byte picks the class of the ten)
//   1  what the IDS driver answers: device count and names, subdevice kinds, channel counts,
//      capabilities, range counts and limits, the transfer mode, read values and conversions,
//      through the settings dialog's lists, the channel configuration, the pin editor and steps
//   2  what "ME4000.dll" answers to the ME-4600's reads
//   3  what the digital and relay cards' libraries answer
//   4  what the 8254 counter functions answer
// Nothing may crash, hang or reach past a buffer; a transfer list holds at most 32 entries.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/Answers.h"
#include "core/Props.h"
#include "core/Stream.h"
#include "fuzz/common/FuzzCommon.h"
#include "fuzz/common/RecordFuzz.h"
#include "hardware/Pin_edit.h"
#include "hardware/meilhaus/IO_Meilhaus_8254_Counter.h"
#include "hardware/meilhaus/IO_Meilhaus_Digital.h"
#include "hardware/meilhaus/IO_Meilhaus_ME4600.h"
#include "hardware/meilhaus/MeilhausApi.h"
#include "hardware/meilhaus/io_Meilhaus_IDS.h"
#include "platform/Clock.h"

namespace {

struct LeapingClock : ClockSource {
  std::int64_t now = 0;
  std::int64_t Counter() override { return now += 1000000; }
  std::int64_t Frequency() override { return 1000000; }
};

using fuzz::ReadRecord;

struct Answers : fuzz::Answers {
  // Small counts and codes more often than not, any 32-bit value now and then.
  std::int32_t Code() {
    // Bytes below 64 are the answer themselves, 64 to 159 give 0x180000 plus their low three bits
    // (100 gives 0x180004), and from 160 on a further 32-bit value is read, which may be negative
    // or huge.
    const std::uint8_t k = Byte();
    if (k < 64) return k;
    if (k < 160) return 0x180000 + (k & 7);
    return I32();
  }
};
// All stubs draw from this one cursor in the order they are called, so a changed call order in a
// reader gives the same input another meaning.
Answers gA;

using I = std::int32_t;
extern "C" {
I Open(I) { return 0; }
I Count(I* n) {
  *n = gA.Code();
  return 0;
}
// Fills the whole buffer and takes one byte of input per character. Setting bit 0x20 means no
// character can be zero (0x00 becomes 0x20), so the text has no terminator within size and the
// caller must bound its own reading.
I Name(I, char* buf, I size) {
  // As long as the driver likes, with or without its end.
  for (I i = 0; i < size; ++i) buf[i] = static_cast<char>(gA.Byte() | 0x20);
  return 0;
}
I CountOf(I, I* n) {
  *n = gA.Code();
  return 0;
}
// An odd byte forces the 8254 subtype, so counter subdevices turn up often instead of depending on
// one exact 32-bit value.
I Type(I, I, I* t, I* st) {
  *t = gA.Code();
  *st = gA.Byte() & 1 ? meids::kSubtype8254 : gA.Code();
  return 0;
}
// Serves both the channel count and the capabilities query, which share a signature. The number
// may be negative or far larger than a real card's.
I CountOf2(I, I, I* n) {
  *n = gA.Code();
  return 0;
}
I Ranges(I, I, I, I* n) {
  *n = gA.Code();
  return 0;
}
// The limits are drawn independently, so the lower one may exceed the upper or equal it. An odd
// first byte forces volts, which keeps that unit frequent.
I Range(I, I, I, I* unit, double* lo, double* hi, I* scale) {
  *unit = gA.Byte() & 1 ? meids::kUnitVolt : gA.Code();
  *lo = gA.F64();
  *hi = gA.F64();
  *scale = gA.Code();
  return 0;
}
I Info(I, I* a, I* b, I* c, I* mode, I* e, I* f, I* g, I* h) {
  *a = *b = *c = *e = *f = *g = *h = 0;
  // Bit 0 wins over bit 1: bytes 1 and 3 give kTransferAll, 2 gives kTransferEach, and 4 reads a
  // further 32-bit value as an arbitrary mode.
  const std::uint8_t k = gA.Byte();
  *mode = k & 1 ? meids::kTransferAll : k & 2 ? meids::kTransferEach : gA.I32();
  return 0;
}
I Config(I, I, I, I, I, I, I, I, I) { return 0; }
I Single(TMeIOSingle* list, I count, I) {
  // Checked before the list is touched, so an oversized list stops here instead of being overrun
  // below. An empty list passes.
  if (count < 0 || count > meids::kMaxEntries) __builtin_trap();
  // Every entry gets a new value, whatever the caller had put into it, and each takes one 32-bit
  // answer.
  for (I i = 0; i < count; ++i) list[i].Value = gA.I32();
  return 0;
}
I Reset(I, I, I) { return 0; }
I PhysToDig(double, double, I, double, I* raw) {
  *raw = gA.I32();
  return 0;
}
I DigToPhys(double, double, I, I, I, double, double* phys) {
  *phys = gA.F64();
  return 0;
}
// The cast keeps the low 16 bits of a 32-bit answer: 0x12345 arrives as 0x2345.
I AISingle(I, I, I, I, I, I, I, std::uint16_t* raw) {
  *raw = static_cast<std::uint16_t>(gA.I32());
  return 0;
}
I DigitToVolt(std::uint16_t, I, double* v) {
  *v = gA.F64();
  return 0;
}
I VoltToDigit(double, std::uint16_t* raw) {
  *raw = static_cast<std::uint16_t>(gA.I32());
  return 0;
}
I AOSingle(I, I, I, I, I, std::uint16_t) { return 0; }
// Three, Two and One are named for their argument count. They fill the table entries that only
// need to report 0.
I Three(I, I, I) { return 0; }
I Two(I, I) { return 0; }
I One(I) { return 0; }
I GetU8(I, I, std::uint8_t* v) {
  *v = gA.Byte();
  return 0;
}
I SetU8(I, I, std::uint8_t) { return 0; }
I GetU16(I, I, std::uint16_t* v) {
  *v = static_cast<std::uint16_t>(gA.I32());
  return 0;
}
I SetU16(I, I, std::uint16_t) { return 0; }
I GetU32(I, I, std::uint32_t* v) {
  *v = static_cast<std::uint32_t>(gA.I32());
  return 0;
}
I SetU32(I, I, std::uint32_t) { return 0; }
I Get1U8(I, std::uint8_t* v) {
  *v = gA.Byte();
  return 0;
}
I Get1U16(I, std::uint16_t* v) {
  *v = static_cast<std::uint16_t>(gA.I32());
  return 0;
}
I Set1U16(I, std::uint16_t) { return 0; }
I CntWrite(I, I, I, std::uint16_t) { return 0; }
I CntRead(I, I, I* v) {
  *v = gA.I32();
  return 0;
}
}

void InstallTables() {
  TMeIDSApi ids;
  ids.meOpen = Open;
  ids.meQueryNumberDevices = Count;
  ids.meQueryNameDevice = Name;
  ids.meQueryNumberSubdevices = CountOf;
  ids.meQuerySubdeviceType = Type;
  ids.meQueryNumberChannels = CountOf2;
  ids.meQuerySubdeviceCaps = CountOf2;
  ids.meQueryNumberRanges = Ranges;
  ids.meQueryRangeInfo = Range;
  ids.meQueryInfoDevice = Info;
  ids.meIOSingleConfig = Config;
  ids.meIOSingle = Single;
  ids.meIOResetSubdevice = Reset;
  ids.meUtilityPhysicalToDigital = PhysToDig;
  ids.meUtilityDigitalToPhysical = DigToPhys;
  MeIDSBinding().SetTableForTests(ids);
  TMe4000Api m4;
  m4.me4000AISingle = AISingle;
  m4.me4000AIDigitToVolt = DigitToVolt;
  m4.me4000AOVoltToDigit = VoltToDigit;
  m4.me4000AOSingle = AOSingle;
  m4.me4000DIOConfig = Three;
  m4.me4000DIOGetByte = GetU8;
  m4.me4000DIOSetByte = SetU8;
  Me4000Binding().SetTableForTests(m4);
  // These short tables are filled by position, so the order must match the members of each struct.
  // Two swapped entries of the same signature would still compile.
  Me1000Binding().SetTableForTests({GetU32, SetU32, Three});
  Me1400Binding().SetTableForTests({Three, GetU8, SetU8});
  Me8100Binding().SetTableForTests({GetU16, SetU16, Three, Two, Two});
  Me9xBinding().SetTableForTests({One, One, GetU8, GetU8, SetU8, SetU8});
  Me630Binding().SetTableForTests({Get1U8, Get1U8, Set1U16, Get1U16});
  // Three bindings, one for each value that Counter8254 can give Family.
  for (int f = 0; f < 3; ++f) Me8254Binding(f).SetTableForTests({CntWrite, CntRead, Three});
}

template <class T>
void Run(T& itf) {
  itf.SimStart();
  // Stops after 64 steps or once the answers are used up, whichever comes first. With nothing left
  // at the start, the device is only started and stopped.
  for (int i = 0; i < 64 && gA.More(); ++i) {
    for (int o = 0; o < itf.OutputCount; ++o) itf.SetOutputValue(o, static_cast<Value>(gA.Byte()) / 25);
    itf.MachEsJetzt();
  }
  itf.SimStop();
}

void IdsDriver() {
  TIDSInterface ids;
  // Declared after the device, so the dialog is destroyed first. The device holds only a raw
  // pointer to it, which is why KonfigDlg is set back to null below.
  auto dlg = NewOptionsDialog();
  ids.KonfigDlg = dlg.get();
  ids.getKonfigData();
  // The user picks a device and a subdevice from what the driver listed.
  if (ids.DeviceRow) ids.DeviceRow->SetItemIndex(1 + gA.Byte() % 4);
  ids.DeviceChanged();
  if (ids.SubdeviceRow) ids.SubdeviceRow->SetItemIndex(gA.Byte() % 4);
  ids.SubdeviceChanged();
  if (ids.ClockRowRef) ids.ClockRowRef->SetItemIndex(gA.Byte() % 4);
  ids.ClockChanged();
  // Guards the modulus below against a port without pins, which the driver's channel count can
  // bring about.
  if (ids.IdsPort().PinCount() > 0) {
    PinEditor().CurrentPin = &ids.IdsPort().Pin(gA.Byte() % ids.IdsPort().PinCount());
    ids.EditPin(PinEditor());
  }
  // Takes over what the rows hold after the change handlers ran, with 1 and 0 standing in when a
  // row is absent.
  ids.DeviceIndex = ids.DeviceRow ? ids.DeviceRow->ItemIndex() : 1;
  ids.SubdeviceIndex = ids.SubdeviceRow ? ids.SubdeviceRow->ItemIndex() : 0;
  ids.setKonfigData();
  ids.KonfigDlg = nullptr;
  // The editor is reached through a global accessor and was given a pointer to a pin of this
  // device, so it is cleared before the device goes away.
  PinEditor().Clear();
  // Checked after the dialog and the pin editor have worked on the pins and before the run starts:
  // no pin may carry a negative Params[9].
  for (auto& p : ids.IdsPort().Pins)
    if (p->Params[9] < 0) __builtin_trap();
  Run(ids);
}

void Counter8254() {
  TME8254 t;
  // Family stays within 0 to 2, the three installed bindings, and Mode within 0 to 5, the six
  // modes of an 8254. Both are set before UpdatePorts is called.
  t.Family = gA.Byte() % 3;
  t.Mode = gA.Byte() % 6;
  t.UpdatePorts();
  Run(t);
}

void DigitalCard() {
  switch (gA.Byte() % 7) {
    case 0: {
      TME1000 c;
      c.DioPort().SetInputPort(gA.Byte() & 1);
      c.BuildPinList();
      Run(c);
      break;
    }
    case 1: {
      TME1400 c;
      // Gives the letters A to F: byte 8 leaves 2, so C.
      c.DioPort().SetLetter(static_cast<char>('A' + gA.Byte() % 6));
      c.DioPort().SetInputPort(gA.Byte() & 1);
      c.BuildPinList();
      Run(c);
      break;
    }
    case 2: {
      TME8100 c;
      c.DioPort().SetInputPort(gA.Byte() & 1);
      c.DioPort().SetLetter('B');
      c.BuildPinList();
      Run(c);
      break;
    }
    case 3: {
      TME94 c;
      Run(c);
      break;
    }
    case 4: {
      TME95 c;
      Run(c);
      break;
    }
    case 5: {
      TME96 c;
      Run(c);
      break;
    }
    default: {
      TME630 c;
      Run(c);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Init();
  if (size < 1) return 0;
  static fuzz::LeapingClock clock;
  SetClockSource(&clock);
  // Runs InstallTables once per process, ahead of any device, since building or reading one may
  // already call the library.
  static const bool once = (InstallTables(), true);
  (void)once;
  const std::uint8_t which = data[0];
  ++data;
  --size;
  gA = {data, 0, 0};
  switch (which % 5) {
    case 0: {
      // Leaves through the switch and not with a return, so the clock source is still reset at the
      // end.
      if (size < 1) break;
      const std::uint8_t* d = data + 1;
      const std::size_t n = size - 1;
      // Reading an IDS record configures the channels: the driver answers nothing here.
      switch (data[0] % 10) {
        case 0: ReadRecord<TIDSInterface>(d, n); break;
        case 1: ReadRecord<TME4600>(d, n); break;
        case 2: ReadRecord<TME1000>(d, n); break;
        case 3: ReadRecord<TME1400>(d, n); break;
        case 4: ReadRecord<TME8100>(d, n); break;
        case 5: ReadRecord<TME94>(d, n); break;
        case 6: ReadRecord<TME95>(d, n); break;
        case 7: ReadRecord<TME96>(d, n); break;
        case 8: ReadRecord<TME630>(d, n); break;
        default: ReadRecord<TME8254>(d, n); break;
      }
      break;
    }
    case 1:
      gA = {data, size, 0};
      IdsDriver();
      break;
    case 2: {
      gA = {data, size, 0};
      TME4600 me;
      // Passes the whole byte, 0 to 255, so the setter meets counts of zero and counts beyond the
      // card's channels.
      me.SetChannelCount(gA.Byte());
      Run(me);
      break;
    }
    case 3:
      gA = {data, size, 0};
      DigitalCard();
      break;
    default:
      gA = {data, size, 0};
      Counter8254();
      break;
  }
  SetClockSource(nullptr);
  return 0;
}
