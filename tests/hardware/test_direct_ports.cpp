// Devices reached through direct port access, against the simulated port space and its log of
// every access: the 8255, the generic port read and write devices, the digital cards and the
// printer-port devices; the grant at run start and what a refused device does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/ScriptedOptionsDialog.h"
#include "core/Translator.h"
#include "hardware/BT_Hardware.h"
#include "hardware/DRV_NT40.h"
#include "hardware/DeviceDialogs.h"
#include "hardware/FakePortSpace.h"
#include "hardware/Pin_edit.h"
#include "hardware/ports/Io_8255.h"
#include "hardware/ports/Io_lpt.h"
#include "hardware/ports/Io_pci_d.h"
#include "hardware/ports/Io_rwprt.h"
#include "HwFixture.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUi.h"

namespace {

using Access = FakePortSpace::Access;
// Builds an expected log entry. The leading true marks a write, followed by the width in bits, the
// port and the value, so a whole sequence of accesses can be compared as one vector.
Access W8(std::uint16_t port, std::uint16_t v) { return {true, 8, port, v}; }
Access W16(std::uint16_t port, std::uint16_t v) { return {true, 16, port, v}; }

// The path is fixed, so a later rig replaces the ranges of an earlier one. The old file is
// unlinked first, so neither its contents nor its mode carry over.
std::string PortsIni(const std::string& ranges) {
  const std::string path = files::TempDir() + "direct_ports.ini";
  ::unlink(path.c_str());
  // The unnamed stream closes at the end of the statement, so the text is on disk before the mode
  // is set and the path handed out. The chmod makes the mode independent of the umask.
  std::ofstream(path) << "[Ports]\n" << ranges;
  ::chmod(path.c_str(), 0644);
  return path;
}

// The simulated port space with the administrator's permitted ranges, and a message box.
struct PortRig {
  // The order of the members matters: space binds to an object that fake owns, so fake must be
  // declared before it, and ui is destroyed last of these.
  ui::ScopedScriptedUi ui;
  ScopedFakePortSpace fake;
  FakePortSpace& space = fake.Space();
  ScopedTickingClock clock;
  // The ranges are hexadecimal, name=first-last. The default ends at FFFE, so tests that need the
  // topmost port pass their own list. The language is set before the translator starts.
  explicit PortRig(const std::string& ranges = "Cards=100-FFFE\n") {
    LanguageIndex = 0;
    InitTranslator();
    PortAccess().SetPortsIniPath(PortsIni(ranges));
  }
  ~PortRig() { FreeTranslator(); }
  std::size_t Messages() const { return ui.Boxes.size(); }
};

// One step as the hardware component does it: the circuit's levels to the device, a transfer.
void Step(TIOInterface& d, const std::vector<std::pair<int, Value>>& levels = {}) {
  // The levels are set before the one transfer, so the device sees them together. A pin that is
  // not listed keeps its level from an earlier step, and several tests rely on that.
  for (const auto& [i, v] : levels) d.SetOutputValue(i, v);
  d.MachEsJetzt();
}

// UpdatePorts has to run between the new base and SimStart: it moves the device's ports to their
// offsets from the base, and the grant and the first writes at start use those addresses.
void Start(TIOInterface& d, std::uint16_t base) {
  d.BaseAddress = base;
  d.UpdatePorts();
  d.SimStart();
}

std::vector<Value> Inputs(TIOInterface& d) {
  std::vector<Value> v;
  for (int i = 0; i < d.InputPinCount(); ++i) v.push_back(d.GetInputValue(i));
  return v;
}

}  // namespace

// With the default directions A and the low half of C are outputs, B and the high half of C
// inputs. That makes the control word 0x8A, binary 1000 1010: bit 7 sets the mode, bit 3 makes
// C4..C7 inputs and bit 1 makes B an input.
TEST(DirectPorts, The8255WritesItsControlWordThenTransfersEveryStep) {
  PortRig rig;
  T8255Interface chip;
  EXPECT_EQ(chip.OutputCount, 12) << "A0..A7 and C0..C3";
  EXPECT_EQ(chip.InputPinCount(), 12) << "B0..B7 and C4..C7";
  Start(chip, 0x300);
  EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x303, 0x8A)})) << "the control word right after the grant";
  rig.space.Log.clear();
  // 0x81 has bits 0 and 7 set, so B0 and B7 must read 5 V. They are the first and the eighth value
  // in the list of inputs below.
  rig.space.Registers[0x301] = 0x81;  // port B
  rig.space.Registers[0x302] = 0x50;  // port C: C4 and C6
  // Output 3 is A3, giving 0x08 on port A; output 10 is C2. A bit set/reset word holds the bit
  // number in bits 1 to 3 and the level in bit 0, so C0..C3 become 0x00, 0x02, 0x05 and 0x06,
  // where 0x05 is bit 2 with level 1.
  Step(chip, {{3, 5.0L}, {8 + 2, 5.0L}});
  EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x300, 0x08), W8(0x303, 0x00), W8(0x303, 0x02), W8(0x303, 0x05),
                                                     W8(0x303, 0x06)}))
      << "A3 in the byte of port A; C0..C3 through bit set/reset, C2 set";
  EXPECT_EQ(Inputs(chip), (std::vector<Value>{5, 0, 0, 0, 0, 0, 0, 5, 5, 0, 5, 0}));
  rig.space.Log.clear();
  Step(chip, {{10, 0.0L}});
  // Index 3 is the word for C2, after port A, C0 and C1. Bit number 2 with level 0 gives 0x04.
  EXPECT_EQ(rig.space.Writes()[3], W8(0x303, 0x04)) << "C2 low resets bit 2";
  chip.SimStop();
  // The seven entries are those of the last step: five writes and the reads of ports B and C.
  // SimStop must not add an eighth.
  EXPECT_EQ(rig.space.Log.size(), 7u) << "nothing written at stop";
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(DirectPorts, The8255DirectionsFromTheDialogKeptThroughSaveAndOnlyWhenDesigning) {
  PortRig rig;
  ScriptedOptionsDialog device;
  ScopedDeviceDialogs forward{device};
  auto h = TBTHardware::CreateForInterface("T8255Interface");
  ASSERT_TRUE(h);
  auto& chip = static_cast<T8255Interface&>(*h->Interface());
  // Item 0 of a direction row is input and item 1 output. With the four groups as inputs the
  // control word is 0x9B, binary 1001 1011, with the direction bits 0, 1, 3 and 4 set.
  device.OnShow = [](ScriptedOptionsDialog& d) {
    for (const char* p : {"Port A", "Port B", "Port CL", "Port CH"}) d.RowNamed(p).SetItemIndex(0);
    return static_cast<int>(mrOK);
  };
  ASSERT_EQ(h->Eigenschaften(), mrOK);
  EXPECT_EQ(chip.ControlWord, 0x9B);
  // The component counts from the circuit's side: what the chip reads in, it puts out to the
  // circuit. 24 chip inputs are therefore 24 component outputs and no component input.
  EXPECT_EQ(h->InputCount(), 0);
  EXPECT_EQ(h->OutputCount(), 24);
  EXPECT_EQ(chip.Port(0).Name, "8255 Port A als Eingang");

  ByteBuffer rec;
  {
    TWriter w(rec);
    chip.writeToStream(w);
  }
  // A fresh chip starts with 0x8A, so the 0x9B checked below can only have come from the record.
  T8255Interface again;
  TReader r(rec);
  again.readFromStream(r);
  EXPECT_EQ(again.ControlWord, 0x9B);
  EXPECT_EQ(again.InputPinCount(), 24);

  // Cancel after choosing outputs: the snapshot puts the inputs back.
  device.OnShow = [](ScriptedOptionsDialog& d) {
    d.RowNamed("Port A").SetItemIndex(1);
    return static_cast<int>(mrCancel);
  };
  EXPECT_EQ(h->Eigenschaften(), mrCancel);
  EXPECT_TRUE(chip.Port(0).InputPort);
  EXPECT_EQ(h->OutputCount(), 24);

  // During a run (and compiled) there are no direction rows, and OK keeps the directions.
  for (bool compiled : {false, true}) {
    // The two states are tried separately: the first pass is running but not compiled, the second
    // compiled but not running. Either one alone must hide the direction rows.
    chip.SimRunning = !compiled;
    chip.CompiledMode = compiled;
    ScriptedOptionsDialog dlg;
    chip.KonfigDlg = &dlg;
    chip.getKonfigData();
    EXPECT_EQ(dlg.FindRow("Port A"), nullptr);
    // Writing the rows back and then calling setKonfigData is what OK does. With no direction rows
    // there is nothing to write back for them, and the control word must survive that.
    for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
    chip.setKonfigData();
    // The dialog lives for one pass of the loop, so the pointer is cleared before it is destroyed.
    chip.KonfigDlg = nullptr;
    EXPECT_EQ(chip.ControlWord, 0x9B);
  }
  PinEditor().Clear();
}

// The clock is the output after the data lines: 8 on the 8-bit writer, 16 on the 16-bit one, and 0
// on the readers, which have no data outputs. A transfer needs a high level in one step and a low
// one in the next.
TEST(DirectPorts, GenericPortsTransferOncePerFallingClock) {
  PortRig rig;
  {
    TwPort w;
    EXPECT_EQ(w.GetOutputName(8), "|CK");
    Start(w, 0x378);
    const int ck = 8;
    Step(w, {{0, 5}, {ck, 0}});  // low in the first step: no edge yet
    Step(w, {{ck, 5}});
    EXPECT_TRUE(rig.space.Log.empty());
    // D0 still stands at 5 V from the first step and D1 arrives together with the edge, so the
    // byte is 0x03. D2 is set later on a rising clock and must not reach the port.
    Step(w, {{1, 5}, {ck, 0}});  // falling: D0 and D1 as present in this step
    Step(w, {{ck, 0}});          // staying low
    Step(w, {{2, 5}, {ck, 5}});  // rising
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x378, 0x03)}));
    w.SimStop();
  }
  rig.space.Log.clear();
  {
    TwPort16 w;
    Start(w, 0x378);
    Step(w, {{0, 5}, {15, 5}, {16, 5}});
    Step(w, {{16, 0}});
    // Outputs 0 and 15 give 0x8001. The whole log is compared, not just the writes, so a stray
    // read would fail here too.
    EXPECT_EQ(rig.space.Log, (std::vector<Access>{W16(0x378, 0x8001)})) << "one word access, not two bytes";
    w.SimStop();
  }
  rig.space.Log.clear();
  {
    TrPort rd;
    Start(rd, 0x378);
    // 0xA5 is binary 1010 0101, so inputs 0, 2, 5 and 7 read 5 V after the falling edge.
    rig.space.Registers[0x378] = 0xA5;
    Step(rd, {{0, 5}});
    Step(rd, {{0, 0}});
    EXPECT_EQ(Inputs(rd), (std::vector<Value>{5, 0, 5, 0, 0, 5, 0, 5}));
    // The register changes while the clock stays low. Without a new edge the device must go on
    // showing the old byte.
    rig.space.Registers[0x378] = 0x00;
    Step(rd, {{0, 0}});
    EXPECT_EQ(rd.GetInputValue(0), 5) << "kept until the next edge";
    rd.SimStop();
  }
  {
    // An open "|CK" reads high (the component sends 5 V for an open input): never an edge.
    TrPort16 rd;
    Start(rd, 0x378);
    rig.space.Log.clear();
    for (int i = 0; i < 5; ++i) Step(rd, {{0, 5}});
    EXPECT_TRUE(rig.space.Log.empty());
    rd.SimStop();
  }
}

TEST(DirectPorts, DigitalCardsPackAndUnpackTheirRegisters) {
  PortRig rig;
  {
    TPCIDigitalkarte pci;
    // A new card is type 4. To change the type by hand, the ports are rebuilt first and then the
    // pin list that is made from them.
    pci.BoardType = 0;
    pci.BuildPorts(0);
    pci.BuildPinList();
    Start(pci, 0x1000);
    Step(pci, {{0, 5}, {7, 5}});
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W16(0x1000, 0x0081)}));
    pci.SimStop();
  }
  rig.space.Log.clear();
  {
    TPCIDigitalkarte pci;  // type 4: opto inputs first, so it reads before it writes
    Start(pci, 0x1000);
    // The opto inputs are low-active. Of the sixteen bits in the two registers only bit 0 is
    // clear, so input 0 alone reads 5 V.
    rig.space.Registers[0x1004] = 0xFE;
    rig.space.Registers[0x1005] = 0xFF;
    Step(pci);
    const auto in = Inputs(pci);
    EXPECT_EQ(in[0], 5) << "a clear opto bit is a driven input";
    for (int i = 1; i < 16; ++i) EXPECT_EQ(in[static_cast<std::size_t>(i)], 0) << i;
    EXPECT_FALSE(rig.space.Log.front().Write);
    pci.SimStop();
  }
  rig.space.Log.clear();
  {
    TPIO32 pio;
    Start(pio, 0x300);
    // Output 16 is bit 0 of the second word, at base plus 2. The first word is written as well,
    // although none of its outputs is set.
    Step(pio, {{16, 5}});  // "Bu 2 - Pin 2"
    EXPECT_EQ(pio.GetOutputDescription(16), "Bu 2 - Pin 2");
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W16(0x300, 0x0000), W16(0x302, 0x0001)}));
    pio.UpdateInfo();
    EXPECT_EQ(pio.InfoLines.size(), 4u);
    EXPECT_EQ(pio.InfoLines[3], "ELV-PIO32-Karte: $0303");
    pio.SimStop();
  }
  {
    TOpto3 opto;
    Start(opto, 0x300);
    // The log is cleared after the start, so the sequence below belongs to the one step.
    rig.space.Log.clear();
    // Bit 7 of the second byte is clear, which makes input 15 the driven one.
    rig.space.Registers[0x300] = 0xFF;
    rig.space.Registers[0x301] = 0x7F;
    Step(opto, {{15, 5}});
    // The data word goes out between two writes of 0 to base plus 4, and the comparison holds the
    // device to that order. Output 15 alone gives 0x8000.
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x304, 0), W16(0x302, 0x8000), W8(0x304, 0)}));
    EXPECT_EQ(Inputs(opto)[15], 5);
    opto.SimStop();
  }
  EXPECT_EQ(rig.Messages(), 0u);
}

TEST(DirectPorts, PciCardTypeRowsAndRecords) {
  PortRig rig;
  TPCIDigitalkarte pci;
  {
    ScriptedOptionsDialog dlg;
    pci.KonfigDlg = &dlg;
    // Setting the flag is enough to put the card into the running state for the dialog; no port is
    // touched here.
    pci.SimRunning = true;
    pci.getKonfigData();
    EXPECT_EQ(dlg.FindRow("Typ"), nullptr) << "no type row during a run";
    pci.SimRunning = false;
    pci.KonfigDlg = nullptr;
    PinEditor().Clear();
  }
  pci.BoardType = 2;
  pci.BuildPorts(2);
  pci.BuildPinList();
  ByteBuffer rec;
  {
    TWriter w(rec);
    pci.writeToStream(w);
  }
  TPCIDigitalkarte again;  // type 4 until the record says 2
  TReader r(rec);
  again.readFromStream(r);
  // Type 2 has a relay port and an opto input port of 16 lines each. The reader has to rebuild
  // both from the type in the record, because the fresh card begins with the ports of type 4.
  ASSERT_EQ(again.Ports.size(), 2u);
  EXPECT_STREQ(again.Port(0).ClassName(), "TRel16Port");
  EXPECT_STREQ(again.Port(1).ClassName(), "TOpto16InPort");
  EXPECT_EQ(again.OutputCount, 16);
  EXPECT_EQ(again.InputPinCount(), 16);

  // The component can also be created under a class name of its own, which maps to an interface of
  // another name: TBTPIO32 brings a TPIO32. The names in the loop need only give an object.
  auto legacy = TBTHardware::CreateFor("TBTPIO32");
  ASSERT_TRUE(legacy);
  EXPECT_STREQ(legacy->Interface()->ClassName(), "TPIO32");
  for (const char* name : {"TBTChip8255", "TBTPort16_W", "TBTPort_R", "TBTPCI_Digital", "TBTOpto_3", "TBTLPT",
                           "TBTCSI7001", "TBTELV_Analyzer"})
    EXPECT_TRUE(TBTHardware::CreateFor(name)) << name;
}

TEST(DirectPorts, PrinterPortLinesFollowTheirPins) {
  PortRig rig;
  TLPTInterface lpt;
  Start(lpt, 0x378);
  // The control register starts at 0xC0, so the test can see that the device changes the low
  // nibble and leaves the upper bits alone.
  rig.space.Registers[0x37A] = 0xC0;
  // 0x78 sets status bits 3 to 6 and clears bit 7. The port inverts BUSY in hardware, so a clear
  // bit 7 means a high line and the five inputs all read 5 V.
  rig.space.Registers[0x379] = 0x78;
  // Auto feed and select in are inverted by the port, so their low lines are set bits 1 and 3.
  // Init is not inverted and leaves bit 2 clear. That gives 1010, and with the kept upper bits
  // 0xCA.
  Step(lpt, {{0, 5}});  // AF, IT, SLI low
  const auto w = rig.space.Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], W8(0x378, 0x01));
  EXPECT_EQ(w[1], W8(0x37A, 0xCA)) << "low nibble 1010, the upper bits kept";
  EXPECT_EQ(Inputs(lpt), (std::vector<Value>{5, 5, 5, 5, 5})) << "ERR SLT PE ACK set, BUSY clear";
  lpt.SimStop();

  struct InfoCase {
    std::uint16_t base;
    std::vector<std::string> lines;
  };
  // Two addresses have a number, 0x3BC yields no line at all, and base 0 counts as no port.
  for (const InfoCase& c : {InfoCase{0x378, {"LPT-Port: LPT 1"}}, InfoCase{0x278, {"LPT-Port: LPT 2"}},
                            InfoCase{0x3BC, {}}, InfoCase{0, {"LPT-Port: keine"}}}) {
    lpt.BaseAddress = c.base;
    lpt.UpdateInfo();
    EXPECT_EQ(lpt.InfoLines, c.lines) << c.base;
  }

  // A record of an earlier version with a strobe pin among the outputs loads without it.
  TLPTInterface old;
  // Eight data lines and three control lines make eleven outputs. The strobe is the twelfth and
  // goes into the record, so the loader has to drop it to get back to eleven.
  old.Port(0).AddPin("Pin 1 - STROBE", "STR", 0, 5, false);
  old.BuildPinList();
  ByteBuffer rec;
  {
    TWriter wr(rec);
    old.writeToStream(wr);
  }
  TLPTInterface loaded;
  TReader r(rec);
  loaded.readFromStream(r);
  EXPECT_EQ(loaded.Port(0).PinCount(), 11);
  EXPECT_EQ(loaded.OutputCount, 11);
}

TEST(DirectPorts, PrinterPortDevicesCsiAndAnalyser) {
  PortRig rig;
  {
    TCSI7001 csi;
    Start(csi, 0x378);
    rig.space.Registers[0x379] = 0x40;  // every status read high: no input driven
    // Outputs 0 and 7 appear as bits 0 and 7 of the data register, hence 0x81.
    Step(csi, {{0, 5}, {7, 5}});
    EXPECT_EQ(rig.space.Writes().front(), W8(0x378, 0x81));
    for (Value v : Inputs(csi)) EXPECT_EQ(v, 0);
    csi.SimStop();
  }
  rig.space.Log.clear();
  {
    TELVAnalyser an;
    Start(an, 0x378);
    const auto start = rig.space.Writes();
    // A transfer to the analyser takes seven writes: the first byte, control 0 and 6, the second
    // byte, control 5 and 6, then 0 on the data lines. At start both bytes are 0.
    EXPECT_EQ(start, (std::vector<Access>{W8(0x378, 0), W8(0x37A, 0), W8(0x37A, 6), W8(0x378, 0), W8(0x37A, 5),
                                          W8(0x37A, 6), W8(0x378, 0)}))
        << "outputs cleared at start";
    rig.space.Log.clear();
    // Reading and writing steps alternate, beginning with a read. A9 is set now, but its level is
    // kept and goes out in the following step.
    Step(an, {{8, 5}});  // A9
    EXPECT_FALSE(rig.space.Reads().empty()) << "the first step reads";
    EXPECT_EQ(rig.space.Writes().front(), W8(0x378, 0x38)) << "address byte of E12 first";
    rig.space.Log.clear();
    Step(an);
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x378, 0x00), W8(0x37A, 0), W8(0x37A, 6), W8(0x378, 0x01),
                                                       W8(0x37A, 5), W8(0x37A, 6), W8(0x378, 0)}))
        << "then writes: A9 alone is the second byte 0x01";
    rig.space.Log.clear();
    an.SimStop();
    // Stopping writes the control register once and leaves the data register as it is.
    EXPECT_EQ(rig.space.Writes(), (std::vector<Access>{W8(0x37A, 4)}));
  }
}

TEST(DirectPorts, TheGrantDecidesAndARefusedDeviceStaysIdleWithOneMessage) {
  struct Case {
    const char* what;
    std::uint16_t base;
    const char* ranges;
    std::size_t messages;
    bool ready;
  };
  // The 8255 takes four ports from its base, so 100-103 just covers a chip at 0x0100. Two cases
  // are refused although their list covers them: 0x00FF lies too low and 0x0CF8 belongs to the PCI
  // configuration.
  const Case cases[] = {
      {"00FE: the card counts as missing, asks nothing", 0x00FE, "Low=80-FFFF\n", 0, false},
      {"00FF passes the guard but lies below 0100", 0x00FF, "Low=80-FFFF\n", 1, false},
      {"0100 in the permitted list", 0x0100, "One=100-103\n", 0, true},
      {"0300 outside the permitted list", 0x0300, "One=100-103\n", 1, false},
      {"PCI configuration ports", 0x0CF8, "All=100-FFFF\n", 1, false},
  };
  for (const Case& c : cases) {
    // A new rig for each case starts with an empty log and no messages, so the counts belong to
    // that case alone.
    PortRig rig(c.ranges);
    T8255Interface chip;
    Start(chip, c.base);
    // The step comes after the refusal on purpose: the empty log then shows that neither the start
    // nor the transfer touched a port.
    Step(chip, {{0, 5}});
    EXPECT_EQ(chip.PortsReady(), c.ready) << c.what;
    EXPECT_EQ(rig.Messages(), c.messages) << c.what;
    if (!c.ready) {
      EXPECT_TRUE(rig.space.Log.empty()) << c.what;
    }
    chip.SimStop();
  }
  {
    // "12G4" is 0x1204, "ABCDE" 0xBCDE: the last four characters, other characters as 0.
    PortRig rig;
    T8255Interface chip;
    for (const auto& [text, want] : {std::pair<std::string, int>{"12G4", 0x1204}, {"", 0}, {"3bc", 0x3BC}}) {
      ScriptedOptionsDialog dlg;
      chip.KonfigDlg = &dlg;
      chip.getKonfigData();
      dlg.RowNamed("Basisadresse [hex]").SetText(text);
      for (int i = 0; i < dlg.RowCount(); ++i) dlg.RowAt(i).WriteBack();
      chip.setKonfigData();
      chip.KonfigDlg = nullptr;
      EXPECT_EQ(chip.BaseAddress, want) << text;
      // The ports follow the new base at once: 0x1204 puts port 3 at 0x1207. The mask keeps the
      // expected address within 16 bits.
      EXPECT_EQ(chip.Port(3).BaseAddress, (want + 3) & 0xFFFF);
    }
    PinEditor().Clear();
    // The settings file may hold a longer text than the dialog lets one type.
    TMemIniFile ini;
    ini.SetText("[HW1]\nBasisadresse=ABCDE\n");
    chip.LoadSettings(ini, "HW1");
    EXPECT_EQ(chip.BaseAddress, 0xBCDE);
    EXPECT_EQ(chip.Port(1).BaseAddress, 0xBCDF) << "the ports follow their offsets";
  }
  {
    // A range running past 0xFFFF wraps below its start and is not granted.
    PortRig rig("All=100-FFFF\n");
    TPIO32 pio;
    // The card needs four ports. From 0xFFFE the last would be 0x10001, which is 0x0001 in 16
    // bits, so the permitted list up to FFFF does not help.
    Start(pio, 0xFFFE);
    EXPECT_FALSE(pio.PortsReady());
    EXPECT_EQ(rig.Messages(), 1u);
    pio.SimStop();
  }
}

TEST(DirectPorts, EveryRunAsksAgainAndWritesTheSetUpAgainAndNoPortAccessIdlesQuietly) {
  {
    PortRig rig;
    T8255Interface chip;
    // The same chip object runs twice. Nothing it remembers from the first run may make the second
    // skip the grant or the control word.
    for (int run = 0; run < 2; ++run) {
      Start(chip, 0x300);
      Step(chip, {{0, 5}});
      chip.SimStop();
    }
    int controlWords = 0, grants = 0;
    for (const Access& a : rig.space.Log) controlWords += a.Write && a.Port == 0x303 && a.Value == 0x8A;
    // Grants are counted by their On flag and first port, so entries with On false do not add to
    // the two expected.
    for (const auto& g : rig.space.Grants) grants += g.On && g.First == 0x300;
    EXPECT_EQ(controlWords, 2);
    EXPECT_EQ(grants, 2);
    EXPECT_EQ(rig.space.Registers[0x300], 0x01) << "stop left the output as it was";
  }
  {
    // No port access on this machine (the "none" back end): one message, no access, and the
    // other components of the board step on.
    PortRig rig;
    // The error is set before the first start, so the probe for port access fails in both runs.
    rig.space.ProbeError = ENOSYS;
    TPlatine main;
    auto h = TBTHardware::CreateForInterface("TLPTInterface");
    h->Interface()->BaseAddress = 0x378;
    h->Interface()->UpdatePorts();
    main.AddBauteil(std::move(h));
    THwProbe& probe = Place<THwProbe>(main, 3000, 1000);
    for (int run = 0; run < 2; ++run) {
      main.SimStart();
      for (int i = 0; i < 3; ++i) main.Step();
      main.SimStop();
    }
    // Two runs of three steps make six: the idle printer port does not keep its neighbour from
    // stepping.
    EXPECT_EQ(probe.Steps, 6);
    EXPECT_EQ(rig.Messages(), 2u) << "one message a run";
    EXPECT_EQ(rig.space.Accesses, 0);
  }
}

namespace {
// Without KEL_TEST_DATA the path is relative, so the tests must then run from the directory that
// holds tests/data.
std::string DataFile(const std::string& name) {
  const char* d = std::getenv("KEL_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/hardware/" + name;
}

ByteBuffer RecordOf(TIOInterface& d) {
  ByteBuffer b;
  TWriter w(b);
  d.writeToStream(w);
  return b;
}
}  // namespace

// Each class's record, with settings away from the defaults, is our writer's golden file
// (KEL_WRITE_GOLDEN=1 writes them anew); read into a fresh device it writes the same bytes.
TEST(DirectPortRecords, EveryClassRoundTripsAgainstItsGoldenFile) {
  // The language is global, so it is put back to 0 when the test ends.
  LanguageIndex = 1;
  struct Case {
    const char* cls;
    const char* file;
    std::function<void(TIOInterface&)> setUp;
  };
  const Case cases[] = {
      {"T8255Interface", "ports_8255.rec",
       [](TIOInterface& d) {
         auto& c = static_cast<T8255Interface&>(d);
         c.Direction = {0, 1, 1, 0};
         c.setKonfigData();
       }},
      {"TrPort", "ports_read8.rec", nullptr},
      {"TwPort", "ports_write8.rec", nullptr},
      {"TrPort16", "ports_read16.rec", nullptr},
      {"TwPort16", "ports_write16.rec", nullptr},
      {"TPCIDigitalkarte", "ports_pci_digital.rec",
       [](TIOInterface& d) {
         auto& c = static_cast<TPCIDigitalkarte&>(d);
         // The choice is set before setKonfigData, which takes it over. Type 2 differs from the
         // default 4, so the record has to carry it.
         c.TypeChoice = 2;
         c.setKonfigData();
       }},
      {"TOpto3", "ports_opto3.rec", nullptr},
      {"TPIO32", "ports_pio32.rec", nullptr},
      {"TLPTInterface", "ports_lpt.rec", nullptr},
      {"TCSI7001", "ports_csi7001.rec", nullptr},
      {"TELVAnalyser", "ports_elv_analyser.rec", nullptr},
  };
  for (const Case& c : cases) {
    auto factory = FindInterfaceClass(c.cls);
    ASSERT_TRUE(factory) << c.cls;
    auto d = factory();
    d->getKonfigData();
    // The address is given as text, the way a dialog hands it over, and setKonfigData turns it
    // into 0x300. The cases with a setUp call setKonfigData themselves, once their own settings
    // are in place.
    d->PendingAddressText = "0300";
    if (c.setUp)
      c.setUp(*d);
    else
      d->setKonfigData();
    d->Port(0).Pin(0).Description = "Pump^on";
    d->BuildPinList();
    const ByteBuffer rec = RecordOf(*d);
    const std::string path = DataFile(c.file);
    // In writing mode the file is made just before it is compared, so that comparison passes by
    // itself and the round trip below is the real check.
    if (std::getenv("KEL_WRITE_GOLDEN"))
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rec.data()), static_cast<std::streamsize>(rec.size()));
    std::ifstream f(path, std::ios::binary);
    EXPECT_EQ(rec, ByteBuffer(std::istreambuf_iterator<char>(f), {})) << path;
    auto again = factory();
    TReader r(rec);
    again->readFromStream(r);
    // Equal bytes would not show a reader that stops early, so the end of the record is checked as
    // well.
    EXPECT_EQ(r.Remaining(), 0u) << c.cls;
    EXPECT_EQ(again->BaseAddress, 0x300) << c.cls;
    const ByteBuffer second = RecordOf(*again);
    EXPECT_EQ(second, rec) << c.cls;
    // The comparison above already fails when the records differ. This search adds the first
    // position that does, and stops there so that one shift does not produce a message per byte.
    for (std::size_t i = 0; i < std::min(second.size(), rec.size()); ++i)
      if (second[i] != rec[i]) {
        ADD_FAILURE() << c.cls << " differs at " << i << ": " << std::string(rec.begin() + static_cast<long>(i) - 20, rec.begin() + static_cast<long>(i) + 20);
        break;
      }
    EXPECT_EQ(again->InputPinCount(), d->InputPinCount()) << c.cls;
  }
  LanguageIndex = 0;
}
