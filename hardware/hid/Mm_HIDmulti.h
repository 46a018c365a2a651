#pragma once
// The USB (HID) multimeter cables: a decoder per cable family turns the cable's input reports
// into the meter's telegram and decodes it, by the serial models' telegram layouts
// (hardware/dmm/MeterCodes) where the meter sends the same telegram, or by its own.
//
// Everything runs in the GUI thread: the run's 50 ms tick calls Service, which polls every
// 200 ms (Tick: Poll, then ReadReports). A read takes what the cable delivered, at most 900
// bytes, waiting at most the HID service's bound for the first report.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "hardware/dmm/MeterCodes.h"
#include "hardware/dmm/Multimeter.h"
#include "platform/devices/Hid.h"

class THIDMultimeter : public TMultimeter {
 public:
  THIDMultimeter();
  // n channels named "Kanal k" / "Kk" in every language.
  void SetKanalAnz(int n) override;

  // The run's 50 ms tick: once 200 ms passed since the last poll (and the settling after the
  // set-up), one Tick.
  void Service();
  // Run start: the set-up report, one poll, then 200 ms of settling whose end flushes the cable.
  void StartRun();
  void StopRun() { Running = false; }

  virtual void Tick();
  virtual void Decode();
  virtual void Poll() {}
  virtual void ReadReports() {}
  virtual void SetupCable() {}
  // The bytes of one read, as the cable delivered them (the fuzz target and ReadReports).
  virtual void Take(std::string_view bytes) {}

  // What waits at the cable: reports of up to 9 bytes, at most 900 bytes in all.
  std::string ReadWaiting(std::size_t limit = 900);

  static constexpr std::uint32_t kPollMs = 200;
  // The assembled telegram of a block-scanning cable is capped: a meter that never sends its
  // terminator keeps the newest bytes.
  static constexpr std::size_t kTelegramMax = 256;
  // Of complete lines waiting in ReportText, at most this many are kept (the oldest dropped).
  static constexpr int kLinesKept = 4;
  static constexpr std::size_t kReportTextMax = 1024;

  hid::THidDevice* DeviceHandle = nullptr;
  std::string Telegram;
  std::string ReportText;
  std::uint8_t Countdown = 0;
  bool Running = false;
  bool Settling = false;
  std::uint32_t LastPoll = 0;
};

// Makes the decoder of a model type 0..8 (M-3890D for anything else).
std::unique_ptr<THIDMultimeter> CreateHIDMultimeter(int type);

// M-3890D USB: two 9-byte reports ending 0xFA, three displays.
class TMetexHID : public THIDMultimeter {
 public:
  explicit TMetexHID(int type = 0);
  void Decode() override;
  void Poll() override;
  void ReadReports() override;
  void Take(std::string_view report) override;
};

// The cables whose bytes come as a count byte and data (VC870, VC850, UT803): lines ending CR LF.
class THIDLineMeter : public THIDMultimeter {
 public:
  void Poll() override;
  void ReadReports() override;
  void Take(std::string_view bytes) override;

 protected:
  // True when the line is long enough to decode.
  virtual bool LineFits(std::size_t n) const = 0;
  bool SixBit = false;
  std::uint8_t Reload = 30;
};

class TVC870USB : public THIDLineMeter {
 public:
  explicit TVC870USB(int type = 7);
  void Decode() override;
  void SetupCable() override;
  meter::TVC870State Last;

 protected:
  bool LineFits(std::size_t n) const override { return n > 20; }
};

class TVC850USB : public THIDLineMeter {
 public:
  explicit TVC850USB(int type = 6);
  void Decode() override;
  void SetupCable() override;

 protected:
  bool LineFits(std::size_t n) const override { return n > 10; }
};

class TUT803USB : public THIDLineMeter {
 public:
  TUT803USB();
  void Decode() override;
  void SetupCable() override;

 protected:
  bool LineFits(std::size_t n) const override { return n == 9; }
  std::uint8_t LineByte5 = 2;
};

class TUT803USBII : public TUT803USB {
 public:
  TUT803USBII() { LineByte5 = 3; }
};

// The cables that deliver 9-byte report blocks (VC1008, VC8x0, VC9x0).
class THIDBlockMeter : public THIDMultimeter {
 public:
  THIDBlockMeter() { Reload = 20; }
  void Poll() override;
  void ReadReports() override;
  void Take(std::string_view bytes) override;
  void SetupCable() override;

 protected:
  // One data byte appended to Telegram.
  virtual void DataByte(std::uint8_t b) = 0;
  void Decoded() {
    Decode();
    Countdown = Reload;
  }
  std::uint8_t Reload = 20;
};

class TVC1008 : public THIDBlockMeter {
 public:
  void Decode() override;
  void Poll() override;
  void SetupCable() override;
  std::int32_t LastPointPos = 0, SettleCount = 0, OverloadCount = 0;

 protected:
  void DataByte(std::uint8_t b) override;
};

class TVC8x0USB : public THIDBlockMeter {
 public:
  void Decode() override;

 protected:
  void DataByte(std::uint8_t b) override;
};

class TVC9x0USB : public THIDBlockMeter {
 public:
  void Decode() override;

 protected:
  void DataByte(std::uint8_t b) override;
};
