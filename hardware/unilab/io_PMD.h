#pragma once
// The Measurement Computing USB modules on the Universal Library (UniLab.h): the PMD frame that
// every PMD and RedLab interface shares (the InstaCal board number in the base address, the
// board row, the driver check at run start and before the dialog, keys "Name" and "Device"),
// the PMD-1208 family, PMD-1008, PMD-1608FS and PMD-1024. Every transfer returns at once while
// the library is not loaded; a read the library refuses leaves its pins as they were. After
// every call that moves data a port waits 2 ms, the circuit stepping on.
#include <cstdint>
#include <string>
#include <vector>

#include "hardware/Io_ports.h"
#include "hardware/unilab/UniLab.h"

class TPinEdit;

namespace pmd {
constexpr double kWaitMs = 2;
struct TRange {
  const char* Text;
  double Max;  // Min is -Max (0 for the unipolar outputs)
  int Code;
};
// The differential ranges of the PMD-1208 family and the PMD-1008.
const std::vector<TRange>& DiffRanges();
// The PMD-1608FS ranges.
const std::vector<TRange>& Ranges1608();
// The range code of a pin: its table's by the range index (Params[1], clamped), 1 when the
// pin is single-ended (Option1 clear) and differential matters.
int RangeCode(const TPin& pin, const std::vector<TRange>& table, bool singleEndedIsTen);
// The range dialog of a pin (row "Bereich" over the table's texts, bound to Params[1]): on OK
// Max := the table's value, Min := -Max.
void EditRange(TPin& pin, const std::vector<TRange>& table, int width);
// The direction dialog of a line (row "Richtung"): on OK the pin's Direction.
void EditDirection(TPin& pin, int width);
}  // namespace pmd

// A port of a PMD or RedLab module: transfers only while the library is loaded.
class TPMDPort : public TIOPort {
  KEL_IO_CLASS(TPMDPort, TIOPort)
 public:
  bool Live() const { return UniLabBinding().Loaded(); }
  int Board() const { return ul::Board(BaseAddress); }
};

// The analog inputs of the PMD-1208 family: eight single-ended or four differential channels,
// volts by cbToEngUnits.
class TPMD1208LS_AInPort : public TPMDPort {
  KEL_IO_CLASS(TPMD1208LS_AInPort, TPMDPort)
 public:
  TPMD1208LS_AInPort();
  // Rebuilds the pins for the mode unless they already match it (their ranges stay then).
  void SetDiffInputs(bool d);
  void MachEsJetzt() override;

 protected:
  virtual void Take(TPin& pin, int code, std::uint16_t raw);
};

// The PMD-1008's: the raw count scaled by the pin's range.
class TPMD1008_AInPort : public TPMD1208LS_AInPort {
  KEL_IO_CLASS(TPMD1008_AInPort, TPMD1208LS_AInPort)
 protected:
  void Take(TPin& pin, int code, std::uint16_t raw) override;
};

// DA0, DA1: volts through cbFromEngUnits with the range code (101 LS, 114 FS), every cycle.
class TPMD1208LS_AOutPort : public TPMDPort {
  KEL_IO_CLASS(TPMD1208LS_AOutPort, TPMDPort)
 public:
  explicit TPMD1208LS_AOutPort(int rangeCode = ul::kOut0to5);
  void MachEsJetzt() override;
  int RangeCode;
};

// The PMD-1008's: the raw value 0..1023 of the pin.
class TPMD1008_AOutPort : public TPMDPort {
  KEL_IO_CLASS(TPMD1008_AOutPort, TPMDPort)
 public:
  TPMD1008_AOutPort();
  void MachEsJetzt() override;
};

// Port A or B: a whole library port, its direction by the dialog; outputs written on change.
class TPMDDigitalPort : public TPMDPort {
  KEL_IO_CLASS(TPMDDigitalPort, TPMDPort)
 public:
  TPMDDigitalPort(char letter, int libraryPort);
  void ApplyDirection();
  void SimStart() override;
  void MachEsJetzt() override;
  int LibraryPort;
  std::uint16_t LastWord = 0;
};

// Port C: two nibbles on library ports 12 (C0..C3) and 13 (C4..C7), each written on change.
class TPMDPortC : public TPMDPort {
  KEL_IO_CLASS(TPMDPortC, TPMDPort)
 public:
  TPMDPortC();
  void ApplyDirection();
  void SimStart() override;
  void MachEsJetzt() override;
  std::uint16_t LastHigh = 0, LastLow = 0;
};

// "/RES": each fall from high to low clears counter 1; low at run start does not.
class TPMDControlPort : public TPMDPort {
  KEL_IO_CLASS(TPMDControlPort, TPMDPort)
 public:
  TPMDControlPort();
  void SimStart() override;
  void MachEsJetzt() override;
  bool LastLow = true;
};

// "CNT": counter 1, 0..4294967295.
class TPMDCounterPort : public TPMDPort {
  KEL_IO_CLASS(TPMDCounterPort, TPMDPort)
 public:
  TPMDCounterPort();
  void MachEsJetzt() override;
};

// Single lines of port type 1, each with its own direction (the pin's Direction). The
// PMD-1608FS reads or writes every line every cycle with one wait per line; the RedLab modules
// write a line only when its level changed (LastState, kept across runs) and wait once.
class TPMDLinePort : public TPMDPort {
  KEL_IO_CLASS(TPMDLinePort, TPMDPort)
 public:
  TPMDLinePort();
  TPMDLinePort(const std::string& name, const std::string& prefix, const std::string& description);
  // Sends every line's direction (only when the library is loaded).
  void SetConfig();
  void MachEsJetzt() override;
  bool WriteOnChange = false;
};

// The PMD frame.
class TPMDFrame : public TIOInterface {
  KEL_IO_CLASS(TPMDFrame, TIOInterface)
 public:
  TDeviceNeed Need() const override { return TDeviceNeed::Library({"cbw32.dll"}); }
  TPMDFrame();
  std::string BiboName() const override { return "Meilhaus\r" + Name; }
  std::string Beschriftung() const override { return Name; }
  int ShowKonfigDialog() override;
  void SaveSettings(TCustomIniFile& ini, const std::string& section) override;
  void LoadSettings(TCustomIniFile& ini, const std::string& section) override;
  void readFromStream(TReader& r) override;
  void SimStart() override;
  // The configuration sent to the board (when the library is loaded), then ports and pin list.
  virtual void ApplyConfiguration() = 0;
  // The driver check: false (and the missing-driver message) without a usable library.
  bool DriverLoaded();

 protected:
  // The board row and the ports for the pin editor.
  void AddBoardRow(int width = 100);
  void TakeBoard();
  // The ports' transfers in this order, none while a port of the interface waits.
  void RunPorts(const std::vector<int>& order);
  // The custom pin editor installs itself again after its dialog.
  void InstallPinEditor();
  virtual void EditPin(TPinEdit& editor) {}
  // Whether EditPin has anything to change for the pin (see TPinEdit::OnCanEditPin).
  virtual bool CanEditPin(const TPin& pin) const { return pin.Editable; }
  std::vector<std::string> DirectionItems;
  std::vector<std::string> ModeItems;
};

// PMD-1208LS (and through it the FS and 1408FS).
class TPMD1208LS : public TPMDFrame {
  KEL_IO_CLASS(TPMD1208LS, TPMDFrame)
 public:
  TPMD1208LS();
  std::string Praefix() const override { return "1208LS-"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void MachEsJetzt() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r) override;
  void ApplyConfiguration() override;
  void SetDifferential(bool d);
  bool Differential = false;
  std::int32_t PortADirection = 0, PortBDirection = 0, ModeRow = 0;

 protected:
  struct NoPorts {};
  // A derived module builds its own ports.
  explicit TPMD1208LS(NoPorts);
  void EditPin(TPinEdit& editor) override;
  void ModeChanged(int index);
  TPMD1208LS_AInPort& AIn() { return static_cast<TPMD1208LS_AInPort&>(Port(0)); }
};

class TPMD1208FS : public TPMD1208LS {
  KEL_IO_CLASS(TPMD1208FS, TPMD1208LS)
 public:
  TPMD1208FS();
  std::string Praefix() const override { return "1208FS-"; }
};

class TPMD1408FS : public TPMD1208FS {
  KEL_IO_CLASS(TPMD1408FS, TPMD1208FS)
 public:
  TPMD1408FS();
  std::string Praefix() const override { return "1408FS-"; }
};

// PMD-1008: four auxiliary lines (DI0..DI3 read, DO0..DO3 written, directions by DR0..DR3) and
// port C; one cycle at a time in the whole program.
class TPMD1008_IOIn : public TPMDPort {
  KEL_IO_CLASS(TPMD1008_IOIn, TPMDPort)
 public:
  TPMD1008_IOIn();
  void MachEsJetzt() override;
};
class TPMD1008_IOOut : public TPMDPort {
  KEL_IO_CLASS(TPMD1008_IOOut, TPMDPort)
 public:
  TPMD1008_IOOut();
  void MachEsJetzt() override;
};
class TPMD1008_DIR : public TPMDPort {
  KEL_IO_CLASS(TPMD1008_DIR, TPMDPort)
 public:
  TPMD1008_DIR();
  void MachEsJetzt() override;
  // Not reset at run start: the board keeps its line directions.
  std::int32_t LastMask = -1;
  bool LastHigh[4] = {true, true, true, true};
};

class TPMD1008 : public TPMD1208LS {
  KEL_IO_CLASS(TPMD1008, TPMD1208LS)
 public:
  TPMD1008();
  std::string Praefix() const override;
  void getKonfigData() override;
  void setKonfigData() override;
  void MachEsJetzt() override;
  void ApplyConfiguration() override;
  std::int32_t PortCDirection = 0;
  // The one busy flag of all PMD-1008 interfaces (a nested step skips their cycles).
  static bool& CycleBusy();
};

// PMD-1608FS: eight analog inputs of four ranges, eight lines with a direction each, counter.
class TPMD1608 : public TPMDFrame {
  KEL_IO_CLASS(TPMD1608, TPMDFrame)
 public:
  TPMD1608();
  std::string Praefix() const override { return "1608FS-"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void MachEsJetzt() override;
  void ApplyConfiguration() override;

 protected:
  void EditPin(TPinEdit& editor) override;
  bool CanEditPin(const TPin& pin) const override;
};

class TPMD1608_AInPort : public TPMDPort {
  KEL_IO_CLASS(TPMD1608_AInPort, TPMDPort)
 public:
  TPMD1608_AInPort();
  void MachEsJetzt() override;
};

// PMD-1024: ports A, B and C with a direction each, counter.
class TPMD1024 : public TPMDFrame {
  KEL_IO_CLASS(TPMD1024, TPMDFrame)
 public:
  TPMD1024();
  std::string Praefix() const override { return "1024-"; }
  void getKonfigData() override;
  void setKonfigData() override;
  void MachEsJetzt() override;
  void ApplyConfiguration() override;
  std::int32_t PortADirection = 0, PortBDirection = 0, PortCDirection = 0;
};
