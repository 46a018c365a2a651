#pragma once
// The text-line instruments: the LX 1108 light meter, the Sartorius balance and the Hygrosens
// family (hygrometer, anemometer, thermometers, the generic reader of manometers and similar).
// Layouts are plain functions of the telegram bytes and the channel frame.
#include <string_view>

#include "hardware/dmm/Multimeter.h"

// 16 bytes: number 12-15 (0x19 underrange, 0x18 overrange), "5" at 5 for lux, range code at 7.
// Channels: value, overrange, underrange, lux.
bool ParseLX1108(std::string_view t, TMeterFrame& f);
// Sign at 1, number 3-10, unit 12-13 (a unit only for a stable weight). Channels: value, ready.
bool ParseSartorius(std::string_view t, TMeterFrame& f);
// Humidity "%" in 8-15, temperature "C"/"F" in 1-9; a step that fails leaves the rest.
bool ParseHygrometer8711(std::string_view t, TMeterFrame& f);
// Channel 1 from 9-16, channel 2 from 1-7 with the prefix at 7.
bool ParseAnemometer8903(std::string_view t, TMeterFrame& f);
// Channel 1 from 1-9, channel 2 from 10-27, each needing a "C" or "F".
bool ParseThermometer8851(std::string_view t, TMeterFrame& f);
// The first number of the whole telegram.
bool ParseManometer82xxx(std::string_view t, TMeterFrame& f);

class TLX1108 : public TSerialMultimeter {
 public:
  TLX1108();
  void Parse() override;
  void Request() override {}
};

class TSartoriusWaage : public TSerialMultimeter {
 public:
  TSartoriusWaage();
  void SetKanalAnz(int n) override;
  void SetPort(int n) override;
  void Parse() override;
  void Request() override;
};

class THygrometer8711 : public TSerialMultimeter {
 public:
  THygrometer8711();
  void SetPort(int n) override;
  void Parse() override;
  void Request() override {}
};

class TAnemometer8903 : public TSerialMultimeter {
 public:
  TAnemometer8903();
  void SetPort(int n) override;
  void Parse() override;
  void Request() override {}
};

// Types 16 (one channel) and 18 (two).
class TThermometer8851 : public TSerialMultimeter {
 public:
  explicit TThermometer8851(int type);
  void Parse() override;
  void Request() override {}
};

class TManometer82xxx : public TSerialMultimeter {
 public:
  TManometer82xxx();
  void Parse() override;
  void Request() override {}
};
