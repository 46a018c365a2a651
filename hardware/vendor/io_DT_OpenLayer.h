#pragma once
// Data Translation boards through Open Layers (DLL_DataTranslation.h): one component drives
// one subsystem of one board in single-value mode. TOpenLayerDevice lists the boards, opens
// the chosen one by name at run start, lets the subclass set its subsystem up and releases
// both at the stop. Subsystems: digital input and output, counter/timer, A/D and D/A.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/vendor/DLL_DataTranslation.h"

class TPinEdit;

// A port whose pins follow a template (name and description prefix, range, editable,
// direction); SetPinCount appends numbered pins or frees them from the end.
class TOpenLayerPort : public TIOPort {
  KEL_IO_CLASS(TOpenLayerPort, TIOPort)
 public:
  TOpenLayerPort(std::string name, std::string prefix, std::string descriptionPrefix, Value min, Value max,
                 bool editable, bool output, int pins);
  void SetPinCount(int n);
  std::string Prefix, DescriptionPrefix;
  Value TemplateMin = 0, TemplateMax = 5;
  bool TemplateEditable = false, TemplateOutput = false;
};

class TOpenLayerDevice : public TIOInterface {
  KEL_IO_CLASS(TOpenLayerDevice, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"Oldaapi32.dll"}); }
  static constexpr double kWaitMs = 1;
  TOpenLayerDevice();
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  void SimStop() override;
  std::string Praefix() const override { return "DTOL-"; }
  std::string BiboName() const override { return "Data Translation\rOpen Layers"; }
  std::string Beschriftung() const override { return "DT"; }
  // Sets the subsystem up once the board is open (the board handle is not 0).
  virtual void SetUpSubsystem() {}
  bool DriverLoaded();
  // The board list: "None", then every board the library reports.
  static std::vector<std::string>& Boards();
  static void RefreshBoards();
  TOpenLayerPort& Port0() { return *port_; }
  // True while the subsystem may be driven.
  bool Ready() const { return SubHandle != 0 && !Idle && port_ && !port_->Waiting; }

  std::uint32_t BoardHandle = 0;
  std::uint32_t SubHandle = 0;
  std::int32_t Status = 0;
  std::string BoardName;
  std::int32_t Element = 0;
  std::int32_t ChannelCount = 8;
  std::array<std::int32_t, 3> Reserved{};
  bool Idle = false;  // the subsystem was refused in this run

 protected:
  // The subsystem granted and in single-value mode (DIN, DOUT, A/D, D/A).
  void GetSingleValueSubsystem(std::uint32_t type);
  // The subclass's rows after the device row.
  virtual void AddRows() {}
  // The channels are the component's pins, which a running board keeps (nor does a compiled
  // program lay them anew): their count is offered only between runs.
  bool ChannelsOffered() const { return !SimRunning && !CompiledMode; }
  int maxChannels_ = 16;
  TOpenLayerPort* port_ = nullptr;
};

class TOpenLayer_DIN : public TOpenLayerDevice {
  KEL_IO_CLASS(TOpenLayer_DIN, TOpenLayerDevice)
 public:
  TOpenLayer_DIN();
  std::string Praefix() const override { return "DTDI-"; }
  std::string BiboName() const override { return "Open Layers\rDigital IN"; }
  std::string Beschriftung() const override { return "DIN"; }
  void SetUpSubsystem() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  static const std::vector<std::string>& PortNames();
  std::int32_t PortIndex = 0;

 protected:
  void AddRows() override;
};

class TOpenLayer_DOUT : public TOpenLayer_DIN {
  KEL_IO_CLASS(TOpenLayer_DOUT, TOpenLayer_DIN)
 public:
  TOpenLayer_DOUT();
  std::string Praefix() const override { return "DTDO-"; }
  std::string BiboName() const override { return "Open Layers\rDigital OUT"; }
  std::string Beschriftung() const override { return "DOUT"; }
  void SetUpSubsystem() override;
  void MachEsJetzt() override;
  std::uint16_t Current = 0, LastWritten = 0;

 protected:
  void AddRows() override;
};

class TOpenLayer_CT : public TOpenLayerDevice {
  KEL_IO_CLASS(TOpenLayer_CT, TOpenLayerDevice)
 public:
  TOpenLayer_CT();
  std::string Praefix() const override { return "DTCT-"; }
  std::string BiboName() const override { return "Open Layers\rCounter/Timer"; }
  std::string Beschriftung() const override { return "CNT"; }
  void SetUpSubsystem() override;
  void MachEsJetzt() override;
  void SimStop() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // mode, clock source, gate type, cascade, pulse type, start edge, stop edge
  std::array<std::int32_t, 7> Settings{};
  struct TSettingList {
    const char* Row;
    std::vector<std::string> Items;
    std::uint32_t Base;
  };
  static const std::vector<TSettingList>& SettingLists();

 protected:
  void AddRows() override;
};

// The analog subsystems: every pin has its range (given to the library at the start and read
// back), a gain (OptionA) and raw counts on the subsystem's resolution; the A/D's first pin
// carries the channel type of the whole subsystem (Option1: 1 differential).
class TOpenLayerAnalog : public TOpenLayerDevice {
  KEL_IO_CLASS(TOpenLayerAnalog, TOpenLayerDevice)
 public:
  static constexpr std::uint32_t kPlainEncoding = 200;
  void SetUpSubsystem() override;
  void EditPin(TPinEdit& editor);
  // Volts of a raw count and the raw count of volts on this run's resolution and encoding.
  Value FromRaw(const TPin& p, std::uint32_t raw) const;
  std::uint32_t ToRaw(const TPin& p, Value v) const;
  std::uint32_t Encoding = 0;
  std::uint32_t Resolution = 0;
  double RawMax = 0;  // 2^resolution - 1 (up to 32 bits, beyond a pin's 16-bit raw range)

 protected:
  std::uint32_t type_ = 0;
  bool analogIn_ = false;
  void AddRows() override;
  std::uint32_t Flip(std::uint32_t raw) const;
};

class TOpenLayer_AD : public TOpenLayerAnalog {
  KEL_IO_CLASS(TOpenLayer_AD, TOpenLayerAnalog)
 public:
  TOpenLayer_AD();
  std::string Praefix() const override { return "DTAD-"; }
  std::string BiboName() const override { return "Open Layers\rAnalog IN"; }
  std::string Beschriftung() const override { return "A/D"; }
  void MachEsJetzt() override;
  void setKonfigData() override;
  std::int32_t DialogChannelType = 0;
};

class TOpenLayer_DA : public TOpenLayerAnalog {
  KEL_IO_CLASS(TOpenLayer_DA, TOpenLayerAnalog)
 public:
  TOpenLayer_DA();
  std::string Praefix() const override { return "DTDA-"; }
  std::string BiboName() const override { return "Open Layers\rAnalog OUT"; }
  std::string Beschriftung() const override { return "D/A"; }
  void MachEsJetzt() override;
};
