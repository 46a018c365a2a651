/*
 * Joins the telegram decoders to the serial port. Each meter class sets up its line in its
 * constructor. Bytes then reach a decoder along one of three paths: a Parse that reads the
 * collected Telegram, a Watchdog that polls the port, or an RxChar that reads the port itself.
 * What a decoder returns goes through ApplyReading, which turns it into a published frame. Classes
 * built with a type number use their own path only for that number and otherwise hand the calls to
 * TSerialMultimeter.
 */
#include "hardware/dmm/Mm_codes.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace meter;

namespace {

void Line(serial::TCate& port, int baud, int dataBits, int parity) {
  port.SetBaudRate(baud);
  port.SetDatabits(dataBits);
  port.SetParity(parity);
  port.SetStopbits(serial::sb1);
}

// Reads what waits at the port, 99 bytes at a time, at most `limit` bytes; a meter that never
// stops sending cannot hold the caller, and a failing line reads as silence.
std::string ReadWaiting(TSerialMultimeter& m, std::size_t limit, bool sevenBit) {
  std::string bytes;
  std::array<char, TSerialMultimeter::kReadChunk> buf{};
  while (bytes.size() < limit) {
    // The last read is cut to the room left: with a limit of 1000, ten full reads give 990 bytes
    // and the next asks for 10.
    const int want = static_cast<int>(std::min<std::size_t>(buf.size(), limit - bytes.size()));
    const int got = m.ReadBytes(buf.data(), want);
    if (got <= 0) break;
    bytes.append(buf.data(), static_cast<std::size_t>(got));
  }
  if (sevenBit)
    for (char& c : bytes) c = static_cast<char>(c & 0x7F);
  return bytes;
}

void Purge(TSerialMultimeter& m) { m.PurgeInput(); }

}  // namespace

// Channels without a value are not set, so they stay as TakeFrame delivered them. Index 0 of
// Values is channel 1. Publishing comes first, so a reading that also clears online, such as the
// "----" of DecodeMS1280, still gets its text out.
void ApplyReading(TSerialMultimeter& m, const TReading& r) {
  TMeterFrame f = m.TakeFrame();
  for (std::size_t k = 0; k < r.Values.size(); ++k)
    if (r.Values[k]) f.Set(static_cast<int>(k + 1), *r.Values[k]);
  if (r.DisplayText) f.DisplayText = *r.DisplayText;
  m.Publish(f);
  if (r.ClearOnline) m.SetOnline(false);
  if (r.PurgeInput) Purge(m);
}

// ---- window mode ------------------------------------------------------------------------------

TVC850::TVC850() {
  Line(*SerialPort, serial::br2400, serial::db8, serial::paOdd);
  SetKanalAnz(2);
  NameOverrangeChannel();
}

void TVC850::Parse() {
  if (auto r = DecodeVC850(Telegram)) ApplyReading(*this, *r);
}

TVC870::TVC870() {
  Line(*SerialPort, serial::br9600, serial::db8, serial::paNone);
  SetKanalAnz(3);
  NameOverrangeChannel();
}

void TVC870::Parse() {
  // Last must live as long as the meter: a reading needs two telegrams in a row that agree, and
  // the first of them is remembered there.
  if (auto r = DecodeVC870(Telegram, Last)) ApplyReading(*this, *r);
}

TUT70B::TUT70B() {
  Line(*SerialPort, serial::br2400, serial::db7, serial::paOdd);
  SetKanalAnz(2);
  NameOverrangeChannel();
}

void TUT70B::Parse() {
  if (auto r = DecodeUT70B(Telegram)) ApplyReading(*this, *r);
}

TUT803::TUT803() {
  Line(*SerialPort, serial::br19200, serial::db7, serial::paOdd);
  SetKanalAnz(2);
  NameOverrangeChannel();
}

void TUT803::Parse() {
  if (auto r = DecodeUT803(Telegram)) ApplyReading(*this, *r);
}

// Runs after the base constructor, so only the parity differs from the line set up there.
TUT803II::TUT803II() { SerialPort->SetParity(serial::paNone); }

TUT70D::TUT70D() {
  Line(*SerialPort, serial::br9600, serial::db8, serial::paNone);
  SetKanalAnz(2);
  NameOverrangeChannel();
}

void TUT70D::Parse() {
  if (auto r = DecodeUT70D(Telegram)) ApplyReading(*this, *r);
}

// The request is a single char without a terminator, hence the explicit length 1.
void TUT70D::Request() { WriteBytes(std::string_view(&kUT70DRequest, 1)); }

TVC9x0::TVC9x0() { Line(*SerialPort, serial::br2400, serial::db8, serial::paNone); }

void TVC9x0::Parse() {
  if (auto r = DecodeVC9x0(Telegram)) ApplyReading(*this, *r);
}

TVC8x0::TVC8x0() { Line(*SerialPort, serial::br2400, serial::db8, serial::paNone); }

void TVC8x0::Parse() {
  if (auto r = DecodeVC8x0(Telegram)) ApplyReading(*this, *r);
}

TMetexMS1280::TMetexMS1280(int type) : own_(type == 23) {
  if (!own_) return;
  Line(*SerialPort, serial::br9600, serial::db8, serial::paNone);
  SetKanalAnz(3);
  NameOverrangeChannel();
}

void TMetexMS1280::RxChar(int count) {
  if (!own_) return TSerialMultimeter::RxChar(count);
  SetOnline(true);
  // Only a stopped timer is started; further bytes of a telegram leave a running one alone.
  if (!TelegramTimer.Enabled()) TelegramTimer.SetEnabled(true);
}

void TMetexMS1280::Parse() {
  if (!own_) return TSerialMultimeter::Parse();
  if (auto r = DecodeMS1280(Telegram)) ApplyReading(*this, *r);
  // Cleared whether decoded or not. Bytes left over would make the next telegram longer than 9,
  // which the decoder takes as being out of step.
  Telegram.clear();
}

// ---- timer poll -------------------------------------------------------------------------------

TPollMeter::TPollMeter(bool own, int maxSilent, bool sevenBit) : own_(own), maxSilent_(maxSilent), sevenBit_(sevenBit) {
  if (!own_) return;
  WatchdogTimer.Interval = 300;
  // With the receive event detached, the bytes stay at the port until Watchdog fetches them.
  SerialPort->OnRxChar = nullptr;
}

void TPollMeter::Watchdog() {
  if (!own_) return TSerialMultimeter::Watchdog();
  if (ComNumber == 0) return;
  // Appended rather than assigned, because TakeBlocks may have left part of a block from the tick
  // before.
  AppendTelegram(ReadWaiting(*this, kTelegramMax, sevenBit_));
  if (TakeBlocks() > 0) {
    SetOnline(true);
    Received.store(true);
  }
  // Reads and clears the flag in one atomic step, so a store between the two cannot be lost.
  if (Received.exchange(false)) {
    SilentTicks.store(0);
    return;
  }
  // The count stops at maxSilent_. With 10, nine silent ticks only count, the tenth zeroes the
  // values and goes offline, and later silent ticks repeat that until a block arrives.
  if (SilentTicks.load() < maxSilent_) SilentTicks.fetch_add(1);
  if (SilentTicks.load() == maxSilent_) {
    ZeroValues();
    SetOnline(false);
  }
}

// The line carries 8 data bits, so bit 7 is masked after reading. Twenty silent ticks of 300 make
// 6000 timer units before the meter goes offline.
TBenningMM10::TBenningMM10(int type) : TPollMeter(type == 26, 20, true) {
  if (Own()) Line(*SerialPort, serial::br19200, serial::db8, serial::paNone);
}

std::size_t TBenningMM10::TakeBlocks() {
  const TBlocks taken = TakeBlocks11(Telegram, false);
  for (const TReading& r : taken.Readings) ApplyReading(*this, r);
  return taken.Blocks;
}

TDPM8xx::TDPM8xx(int type) : TPollMeter(type == 25, 15, false) {
  if (Own()) Line(*SerialPort, serial::br2400, serial::db7, serial::paOdd);
}

std::size_t TDPM8xx::TakeBlocks() {
  const TBlocks taken = TakeBlocks11(Telegram, true);
  for (const TReading& r : taken.Readings) ApplyReading(*this, r);
  // Purged after the loop, so readings taken before the broken block are still applied.
  if (taken.Purge) Purge(*this);
  return taken.Blocks;
}

TVA18B::TVA18B(int type) : TPollMeter(type == 24, 10, false) {
  if (Own()) Line(*SerialPort, serial::br2400, serial::db8, serial::paNone);
}

std::size_t TVA18B::TakeBlocks() {
  const std::vector<TReading> readings = TakeVA18BBlocks(Telegram);
  for (const TReading& r : readings) ApplyReading(*this, r);
  // Counts readings, so here a tick counts as reception only if a reading came out.
  return readings.size();
}

// ---- terminator -------------------------------------------------------------------------------

TDT_4000ZC::TDT_4000ZC(int type) : own_(type == 20) {
  if (!own_) return;
  Line(*SerialPort, serial::br2400, serial::db8, serial::paNone);
  WatchdogTimer.Interval = 3000;
}

void TDT_4000ZC::RxChar(int count) {
  if (!own_) return TSerialMultimeter::RxChar(count);
  AppendTelegram(ReadWaiting(*this, kTelegramMax, false));
  // Gives nothing until a whole block has been collected, so the meter goes online on a decoded
  // block, not on the first byte.
  if (auto r = TakeDT4000Block(Telegram)) {
    SetOnline(true);
    Received.store(true);
    ApplyReading(*this, *r);
  }
}

THC608::THC608() {
  Line(*SerialPort, serial::br9600, serial::db7, serial::paNone);
  TelegramTimer.SetEnabled(false);
  WatchdogTimer.Enabled = false;
}

void THC608::RxChar(int) {
  SetOnline(true);
  Received.store(true);
  // Frames keeps an unfinished frame between calls, so a telegram may arrive split over several
  // events.
  if (auto r = CollectHC608(ReadWaiting(*this, 1000, false), Frames)) ApplyReading(*this, *r);
}

// ---- the decoder table ------------------------------------------------------------------------

namespace {

// Ignores the type number, but keeps the parameter so that both factories have the same signature.
template <class T>
std::unique_ptr<TSerialMultimeter> Make(int) {
  return std::make_unique<T>();
}
template <class T>
std::unique_ptr<TSerialMultimeter> MakeTyped(int type) {
  return std::make_unique<T>(type);
}

}  // namespace

// For the MakeTyped entries the number must match the one the constructor compares with. If they
// differ, the object skips its own setup and behaves as a plain TSerialMultimeter.
KEL_REGISTER_METER(TVC8x0, {14}, &Make<TVC8x0>);
KEL_REGISTER_METER(THC608, {15}, &Make<THC608>);
KEL_REGISTER_METER(TDT_4000ZC, {20}, &MakeTyped<TDT_4000ZC>);
KEL_REGISTER_METER(TVC9x0, {21}, &Make<TVC9x0>);
KEL_REGISTER_METER(TMetexMS1280, {23}, &MakeTyped<TMetexMS1280>);
KEL_REGISTER_METER(TVA18B, {24}, &MakeTyped<TVA18B>);
KEL_REGISTER_METER(TDPM8xx, {25}, &MakeTyped<TDPM8xx>);
KEL_REGISTER_METER(TBenningMM10, {26}, &MakeTyped<TBenningMM10>);
KEL_REGISTER_METER(TUT803, {27}, &Make<TUT803>);
KEL_REGISTER_METER(TUT70D, {28}, &Make<TUT70D>);
KEL_REGISTER_METER(TUT70B, {29}, &Make<TUT70B>);
KEL_REGISTER_METER(TVC870, {30}, &Make<TVC870>);
KEL_REGISTER_METER(TVC850, {31}, &Make<TVC850>);
KEL_REGISTER_METER(TUT803II, {32}, &Make<TUT803II>);
