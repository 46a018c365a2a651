#pragma once
// The text-line multimeters: the 14-character line meters (Metex family, VC 6x0, ME-xx), the
// word-separated line of the Protek 506, the VC 350 and VC 6x5 lines and the GDM 70x dual
// display with STX framing. Each layout is a plain function of the telegram bytes and the
// channel frame, so any transport can use it; the classes add line settings, requests and
// reading modes.
#include <cstdint>
#include <string>
#include <string_view>

#include "hardware/dmm/Multimeter.h"

// ---- layouts (positions 1-based as in the telegram; nothing beyond the bytes is read) -----------

// One 14-character line per value channel (mode 1-2, number 3-9, unit 10-13, CR); the last
// channel of the frame is the overrange channel. A telegram of another length than
// (channels - 1) x 14 changes nothing; false then.
bool ParseMetexLines(std::string_view t, TMeterFrame& f);
// One 14-character line per channel, no overrange channel; "Hz" outside mode "FG" is kHz.
bool ParseVC6x0Lines(std::string_view t, TMeterFrame& f);
// "<mode> <number> <unit words>" with a CR; channel 2 the overrange channel.
bool ParsePR506Line(std::string_view t, TMeterFrame& f);
// Number 1-8, unit 9-11, a blank or "z" at 11; channel 2 the overrange channel.
bool ParseVC350Line(std::string_view t, TMeterFrame& f);
// A line up to its CR (at most 14 characters before it): number from character 3 to the last
// digit, the unit after it.
bool ParseVC6x5Line(std::string_view t, TMeterFrame& f);
// The text between two STX: main display number 3-8 unit 9-12, secondary number 15-20 unit 21-24.
bool ParseGDM70xFrame(std::string_view t, TMeterFrame& f);

// Collects STX-framed bytes; Feed hands out the text between the last two STX of what came so
// far (true) and keeps what follows the last one. At most kMax bytes are kept.
struct TStxCollector {
  static constexpr std::size_t kMax = 4096;
  std::string Collected;
  bool Feed(std::string_view bytes, std::string& telegram);
};

// ---- decoders ------------------------------------------------------------------------------------

// Types 0 (1200 baud, value + overrange) and 1 (9600 baud, four values + overrange).
class TMetex : public TSerialMultimeter {
 public:
  explicit TMetex(int type);
  void SetPort(int n) override;
  void Parse() override;
};

// Type 7: one channel at 4800 baud.
class TVC6x0 : public TMetex {
 public:
  explicit TVC6x0(int type);
  void Parse() override;
};

// Types 4, 5 and 11: the "D" goes out 400 ms after it is asked for.
class TME32 : public TMetex {
 public:
  explicit TME32(int type);
  ~TME32() override;
  void Request() override;
  void StopTimers() override;
  TMMTimer PollTimer;
};

// Type 2.
class TPR506 : public TSerialMultimeter {
 public:
  TPR506();
  void Parse() override;
};

// Types 6 and 8: a two-byte request that also shortens the watchdog to 300 ms.
class TVC350 : public TSerialMultimeter {
 public:
  explicit TVC350(int type);
  void Parse() override;
  void Request() override;
  int Model;
};

// Type 13: streams lines ended by LF, parsed as they come.
class TVC6x5 : public TSerialMultimeter {
 public:
  TVC6x5();
  void RxChar(int count) override;
  void Parse() override;
  void Request() override {}
};

// Types 3 (RTS on, DTR off) and 19: polled every 10 ms from the watchdog, STX framing.
class TGDM70x : public TSerialMultimeter {
 public:
  explicit TGDM70x(int type);
  void Parse() override;
  void Request() override {}
  void Watchdog() override;
  int Model;
  int IdleTicks = 0;
  TStxCollector Frames;
  static constexpr int kReadMax = 2000;
};
