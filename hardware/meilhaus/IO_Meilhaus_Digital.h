/*
 * Declares the digital cards as pairs of classes: an interface that carries the card's settings,
 * dialog and library requirement, and ports that do the transfers in SimStart and MachEsJetzt. The
 * ME-1000, ME-1400 and ME-8100 interfaces reach their single port through a raw pointer and hold
 * the values and rows of their dialog. One pair of classes serves ME-94, ME-95 and ME-96, told
 * apart by a model number, while the ME-630 spreads its lines over three port classes. The output
 * ports other than the ME-630 relays remember the last word themselves.
 */
#pragma once
// The Meilhaus digital I/O and relay cards on their model libraries (MeilhausApi.h): one port
// of an ME-1000 (32 bits), ME-1400 (8 bits) or ME-8100 (16 bits with output enable and
// sink/source drivers) per component, the ME-94/95/96 and the ME-630 relay card. The card
// number (0..31) is the base address. Outputs are written only when their word changes (the
// ME-630 compares with the relay word read back from the card).
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"

// A forward declaration is enough while the header only holds pointers to rows; inline code that
// used a row would need the full type.
class TPropRow;

// Card rows: "Karte #1" .. "Karte #32" (item index = card number).
const std::vector<std::string>& MeilhausCardList();

// ---- ME-1000 ------------------------------------------------------------------------------------

class TME1000DIOPort : public TIOPort {
  KEL_IO_CLASS(TME1000DIOPort, TIOPort)
 public:
  TME1000DIOPort();
  void SetLetter(char letter);
  void SimStart() override;
  void MachEsJetzt() override;
  // Whatever is written here after the base record must be read by readFromStream in the same
  // order, or the fields that follow in the stream shift.
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // All 32 bits are port data, so no value is left to mean "nothing written yet", unlike the -1 of
  // the narrower ports below.
  std::uint32_t LastWritten = 0;  // not reset per run
  char Letter = 'A';
};

class TME1000 : public TIOInterface {
  KEL_IO_CLASS(TME1000, TIOInterface)
 public:
  // The file name is repeated as a literal in Me1000Binding in MeilhausApi.cpp; the two must stay
  // equal, and the same holds for the other cards here.
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME1000.dll"}); }
  TME1000();
  std::string Praefix() const override { return "ME1000-"; }
  std::string BiboName() const override { return "Meilhaus\rME-1000 Port"; }
  std::string Beschriftung() const override { return "ME-1000"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  bool DriverLoaded();
  void PortChanged();
  // Dereferences port_ unchecked, so it may be called only after port_ has been set; the pointer
  // starts as null.
  TME1000DIOPort& DioPort() { return *port_; }
  std::int32_t PortRowValue = 0, DirRowValue = 0;
  TPropRow* PortRow = nullptr;

 private:
  TME1000DIOPort* port_ = nullptr;
};

// ---- ME-1400 ------------------------------------------------------------------------------------

class TME1400DIOPort : public TIOPort {
  KEL_IO_CLASS(TME1400DIOPort, TIOPort)
 public:
  TME1400DIOPort();
  void SetLetter(char letter);
  // A..C 0..2, D..F 8..10.
  int PortNumber() const;
  void SimStart() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // Wider than the 8-bit port on purpose of the start value: port words lie in 0..255, so -1
  // differs from each of them and the first comparison finds a change.
  std::int32_t LastWritten = -1;
  char Letter = 'A';
};

class TME1400 : public TIOInterface {
  KEL_IO_CLASS(TME1400, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME1400.dll"}); }
  TME1400();
  std::string Praefix() const override { return "ME1400-"; }
  std::string BiboName() const override { return "Meilhaus\rME-1400 Port"; }
  std::string Beschriftung() const override { return "ME-1400"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  bool DriverLoaded();
  void PortChanged();
  TME1400DIOPort& DioPort() { return *port_; }
  std::int32_t PortRowValue = 0, DirRowValue = 0;
  TPropRow* PortRow = nullptr;

 private:
  TME1400DIOPort* port_ = nullptr;
};

// ---- ME-8100 ------------------------------------------------------------------------------------

class TME8100DIOPort : public TIOPort {
  KEL_IO_CLASS(TME8100DIOPort, TIOPort)
 public:
  TME8100DIOPort();
  void SetLetter(char letter);
  void SimStart() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  // Needs more than 16 bits: a port word can be anything in 0..65535, and -1 must stay distinct
  // from 65535, which it would not in a std::uint16_t.
  std::int32_t LastWritten = -1;
  char Letter = 'A';
  std::uint8_t DriverMode = 0;  // 0 sink, 1 source
  bool PreviousOE = false;      // not reset per run
};

class TME8100 : public TIOInterface {
  KEL_IO_CLASS(TME8100, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME8100.dll"}); }
  TME8100();
  std::string Praefix() const override { return "ME8100-"; }
  std::string BiboName() const override { return "Meilhaus\rME-8100 Port"; }
  std::string Beschriftung() const override { return "ME-8100"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  bool DriverLoaded();
  void RowsChanged();
  TME8100DIOPort& DioPort() { return *port_; }
  std::int32_t PortRowValue = 0, DirRowValue = 0, ModeRowValue = 0;
  TPropRow* PortRow = nullptr;
  TPropRow* DirRow = nullptr;
  TPropRow* ModeRow = nullptr;

 private:
  TME8100DIOPort* port_ = nullptr;
};

// ---- ME-94 / ME-95 / ME-96 ----------------------------------------------------------------------

// kind: 0 A in, 1 B in, 2 C in, 3 A out, 4 B out.
class TME9xDIOPort : public TIOPort {
  KEL_IO_CLASS(TME9xDIOPort, TIOPort)
 public:
  // Kind and model are separate because not every pair makes sense: the vendor table has byte
  // reads for ME-94 and ME-96, and byte writes for ME-95 and ME-96.
  TME9xDIOPort(int kind, std::uint8_t model);
  void SimStart() override;
  void MachEsJetzt() override;
  std::int32_t LastWritten = -1;
  std::uint8_t Model = 0;  // 0 ME-94, 1 ME-95, 2 ME-96
  int Kind = 0;
};

class TME9x : public TIOInterface {
  KEL_IO_CLASS(TME9x, TIOInterface)
 public:
  // All three models share one library, so this needs no look at Model.
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME9x_32.dll"}); }
  explicit TME9x(std::uint8_t model);
  // The three texts have no inline literal as in the other interfaces, since one class answers for
  // three models.
  std::string Praefix() const override;
  std::string BiboName() const override;
  std::string Beschriftung() const override;
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  bool DriverLoaded();
  std::uint8_t Model = 0;
};
// Fixes the model number and so gives a class that can be made without arguments, which TME9x,
// with its one explicit constructor, cannot. The numbers 0, 1 and 2 passed by the three subclasses
// must match the meaning given at TME9xDIOPort::Model.
class TME94 : public TME9x {
  KEL_IO_CLASS(TME94, TME9x)
 public:
  TME94() : TME9x(0) {}
};
class TME95 : public TME9x {
  KEL_IO_CLASS(TME95, TME9x)
 public:
  TME95() : TME9x(1) {}
};
class TME96 : public TME9x {
  KEL_IO_CLASS(TME96, TME9x)
 public:
  TME96() : TME9x(2) {}
};

// ---- ME-630 -------------------------------------------------------------------------------------

class TME630Relais : public TDOutPort {
  KEL_IO_CLASS(TME630Relais, TDOutPort)
 public:
  TME630Relais();
  // No last word is kept in this class, because the comparison value comes from the card itself.
  void MachEsJetzt() override;
};
class TME630TTLIn : public TDInPort {
  KEL_IO_CLASS(TME630TTLIn, TDInPort)
 public:
  TME630TTLIn();
  void MachEsJetzt() override;
};
class TME630OptoIn : public TDInPort {
  KEL_IO_CLASS(TME630OptoIn, TDInPort)
 public:
  TME630OptoIn();
  void MachEsJetzt() override;
};

// Holds no row or port pointers of its own, so unlike the ME-1000, ME-1400 and ME-8100 interfaces
// it has none to keep valid.
class TME630 : public TIOInterface {
  KEL_IO_CLASS(TME630, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"ME630.dll"}); }
  TME630();
  std::string Praefix() const override { return "ME630-"; }
  std::string BiboName() const override { return "Meilhaus\rME-630"; }
  std::string Beschriftung() const override { return "ME-630"; }
  void getKonfigData() override;
  void setKonfigData() override;
  int ShowKonfigDialog() override;
  void SimStart() override;
  bool DriverLoaded();
};
