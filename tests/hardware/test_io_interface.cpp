// The device interface: the aggregated pin list, forwarding to the owning port, the names
// outside the list, settings keys, and the transfer that a waiting port keeps out.
#include <gtest/gtest.h>

#include "HwFixture.h"
#include "hardware/Io_helpers.h"
#include "hardware/Io_ports.h"
#include "hardware/TestInterface.h"
#include "platform/IniFile.h"

namespace {
class TwoPorts : public TIOInterface {
  KEL_IO_CLASS(TwoPorts, TIOInterface)
 public:
  TwoPorts() {
    AddPort(std::make_unique<TDInPort>());
    AddPort(std::make_unique<TDOutPort>());
    BuildPinList();
  }
};
}  // namespace

TEST(IoInterface, OutputsComeFirstAndCallsReachTheOwningPort) {
  TwoPorts d;
  EXPECT_EQ(d.OutputCount, 8);
  EXPECT_EQ(d.InputPinCount(), 8);
  EXPECT_EQ(d.GetOutputName(0), "DO0") << "the output port's pins come first, though it is second";
  EXPECT_EQ(d.GetInputName(0), "DI0");
  d.Port(0).Pin(0).SetValue(5);
  EXPECT_EQ(d.GetInputValue(0), 5) << "input 0 is pin 0 of the input port";
  d.SetOutputValue(7, 3.3L);
  EXPECT_EQ(d.Port(1).Pin(7).Val, 3.3L);

  // Names and descriptions outside the list.
  EXPECT_EQ(d.GetOutputName(d.PinCount()), "!!!");
  EXPECT_EQ(d.GetInputDescription(8), "Pin nicht vorhanden!");
  EXPECT_EQ(d.GetInputValue(8), 0);
  TIOInterface empty;
  empty.BuildPinList();
  EXPECT_EQ(empty.GetInputDescription(-1), "Pin nicht vorhanden!");

  // Switching pins to inputs moves them behind every output.
  d.Port(1).Pin(2).Direction = 0;
  d.BuildPinList();
  EXPECT_EQ(d.OutputCount, 7);
  EXPECT_EQ(d.GetInputName(8), "DO2");
  EXPECT_EQ(d.ClassNames(), (std::vector<std::string>{"TwoPorts", "TIOInterface", "TIOPort"}));
}

TEST(IoInterface, SettingsKeys) {
  TMemIniFile ini;
  TwoPorts d;
  d.Name = "Karte";
  d.BaseAddress = 888;
  d.SaveSettings(ini, "1.HW1");
  EXPECT_EQ(ini.ReadString("1.HW1", "Basisadresse", ""), "0378");
  EXPECT_EQ(ini.ReadString("1.HW1", "Name", ""), "Karte");
  ini.WriteString("2.HW1", "Basisadresse", "$3F8");
  d.LoadSettings(ini, "2.HW1");
  EXPECT_EQ(d.BaseAddress, 0x3F8);
  EXPECT_EQ(d.Port(0).BaseAddress, 0x3F8) << "the ports follow";
  d.LoadSettings(ini, "3.HW1");
  EXPECT_EQ(d.BaseAddress, 0);
  d.BaseAddress = 0x300;
  d.UpdatePorts();
  d.UpdateInfo();
  EXPECT_EQ(d.InfoLines.front(), d.Port(0).Name + ": 0300");
}

TEST(IoInterface, AWaitingPortKeepsEveryTransferOfItsInterfaceOut) {
  TTestInterface d;
  d.MachEsJetzt();
  EXPECT_EQ(d.Transfers, 1);
  d.Port(1).Waiting = true;
  d.MachEsJetzt();
  EXPECT_EQ(d.Transfers, 1);
  d.Port(1).Waiting = false;
  d.Waiting = true;  // a driver waiting on the interface object itself
  d.MachEsJetzt();
  EXPECT_EQ(d.Transfers, 1);
}
