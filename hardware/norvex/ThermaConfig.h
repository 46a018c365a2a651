#pragma once
// The channel configuration of the µKOV THERMA module: sixteen channels (B0..B5, C0..C5 and the
// differential channels C0-C1, C0-C2, C0-C3, C4-C5), their records and file, the packets that
// upload them to the module, and the framing of requests and reply lines that the interface's
// poll shares. Qt-free: the form (app/dialogs/Dlg_ThermaConfig) and the interface use it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "platform/devices/SerialPort.h"

class TChannelData {
 public:
  explicit TChannelData(int no) : ChannelNo(no) {
    ChannelName = DefaultName();
    SensUnit = DefaultUnit();
  }
  std::string DefaultName() const;
  std::string DefaultUnit() const;
  // The limits a newly chosen mode starts with.
  double DefaultHigh() const { return Mode == 1 ? 90 : Mode == 5 ? 4 : 10; }
  double DefaultLow() const { return Mode == 1 ? 2 : 1; }
  double ToNative(double x) const { return (x - Offset) / Factor; }
  double FromNative(double x) const { return x * Factor + Offset; }
  // The module's 16-bit form of a limit (1/16 °C steps or 10-bit ADC counts), saturated.
  std::int16_t RawValue(double x) const;
  bool SameSensor(const TChannelData& o) const;
  void AssignSensor(const TChannelData& o);
  void WriteToStream(TWriter& w) const;
  // Refuses a record whose numbers lie outside the channel's choices; names and units longer
  // than the module holds are cut.
  void ReadFromStream(TReader& r);

  std::int32_t ChannelNo;
  std::uint8_t Mode = 0;  // 0 disabled, 1 DS18B20, 2 input, 3 output, 4 alarm, 5 ADC (channels 6..15)
  std::string ChannelName;
  double HighLimit = 22.0, LowLimit = 0.0;
  std::uint8_t AlarmCondition = 0;  // 0..47
  std::uint8_t AlarmMode = 0;       // 0 normal, 1 blink
  float Factor = 1.0f, Offset = 0.0f;
  std::string SensUnit;
  std::uint8_t VRefSource = 2;  // 0 external, 1 internal 1.1 V, 2 VCC
  std::int32_t VRefMV = 5000;
  std::string Value;  // the last value text from the module

  static constexpr std::size_t kNameMax = 6, kUnitMax = 2;
};

using TThermaPacket = std::array<std::uint8_t, 21>;

// What an upload does between the rounds of its waits: the program lets its windows run and
// asks the progress window for Cancel; tests move their clock and their simulator. False
// cancels the upload.
using TThermaIdle = std::function<bool()>;

class TThermaConfig {
 public:
  TThermaConfig();
  TThermaConfig(const TThermaConfig&) = delete;
  TThermaConfig& operator=(const TThermaConfig&) = delete;

  // Copies the twelve pin channels of another configuration through their records.
  void Assign(const TThermaConfig& other);
  void WriteChannels(TWriter& w) const;
  void ReadChannels(TReader& r);

  // The packets of an upload, in order: 25 to RAM, 26 to EEPROM. `language` is the module's
  // display language (0 German, 1 English, 2 French).
  std::vector<TThermaPacket> UploadPackets(bool eeprom, int language) const;
  // The upload: false when the port is closed, a reply did not come within 2 s (Failed set;
  // the rest is not sent) or idle cancelled. `onPacket` hears each acknowledged packet.
  bool Upload(serial::TCustomComm& port, bool eeprom, int language, const TThermaIdle& idle,
              const std::function<void(int done, int total)>& onPacket = {});
  // Writes one 21-byte packet; false when the port is closed or Failed is set.
  bool SendPacket(const TThermaPacket& p, serial::TCustomComm& port);
  // Splits a reply line into the sixteen channels' Value texts.
  void ParseReply(const std::string& reply);

  std::vector<TChannelData> Channels;
  bool Failed = false;
  std::function<void()> OnReply;

  static std::string EncodeText(const std::string& text);
  static constexpr int kReplyTimeoutMs = 2000;
  // A reply line longer than this is no reply of the module: it is dropped.
  static constexpr std::size_t kReplyMax = 4096;
};

// The value a pin shows for a channel's value text ("EIN"/"ON" 5, "AUS"/"OFF" 0, "ERR" 1E12);
// the text is rewritten as the module's words are replaced.
long double ThermaPinValue(std::string& value);

// One reply line collected over the run's steps: bytes up to and including the first line
// feed, so that what follows stays in the queue for the next reply.
class TThermaReplyReader {
 public:
  void Start();
  // Takes what waits; true with a complete line in Line (the line feed removed).
  bool Poll(serial::TCustomComm& port);
  bool TimedOut() const;
  std::string Line;
  std::uint32_t StartedAt = 0;
};

// The configuration file ("*.THERMA"): the twelve channel records, then COM number, the form's
// language and the upload target. A damaged record refuses the file; damaged trailing numbers
// give COM 3, German, RAM.
struct TThermaFileExtras {
  std::int32_t Com = 3, Language = 0, Target = 0;
};
bool SaveThermaFile(const std::string& path, const TThermaConfig& cfg, const TThermaFileExtras& extras);
// False when the file cannot be read; StreamError when its channel records are damaged (the
// configuration then stays as it was).
bool LoadThermaFile(const std::string& path, TThermaConfig& cfg, TThermaFileExtras& extras);
// "Recent_Config.Therma" in the settings folder.
std::string RecentThermaConfigPath();
