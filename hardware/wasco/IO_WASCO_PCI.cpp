/*
 * Moves data between circuit pins and one register of a WASCO board, one byte, word or double word
 * at each falling clock edge. TWasco owns a single port, lets the user choose board, function and
 * register, and opens the board at run start. The handle lands in the program-wide table, and the
 * port looks it up there in every step, so the two share no handle of their own. BaseAddress holds
 * a board number here, not an I/O address.
 */
#include "hardware/wasco/IO_WASCO_PCI.h"

#include "core/Props.h"
#include "core/RecordError.h"
#include "core/Translator.h"
#include "hardware/DeviceReport.h"
#include "hardware/Io_helpers.h"
#include "hardware/wasco/DLL_wasco.h"
#include "platform/UiServices.h"

namespace {

// Rows are addressed by position: the dialog's row, RegisterIndex and the number stored in the
// project are all the index into this table. Index 5, for example, is PIO_PORT_A with offset 4.
// Inserting or reordering rows would make stored projects point at other registers.
struct TRegister {
  const char* Name;
  std::uint32_t Offset;
};

// Names as the maker's documentation gives them; several share an offset (boards differ).
const TRegister kRegisterTable[] = {
    {"AD_CON_1", 0x00}, {"AD_CON_2", 0x01}, {"AD_CON_3", 0x02}, {"AD_CON_4", 0x03},
    {"AD_CON_5", 0x0E}, {"PIO_PORT_A", 0x04}, {"PIO_PORT_B", 0x05}, {"PIO_PORT_C", 0x06},
    {"PIO_CTRL", 0x07}, {"TIMER_0", 0x08}, {"TIMER_1", 0x09}, {"TIMER_2", 0x0A},
    {"TIMER_CTRL", 0x0B}, {"DA_LOW", 0x0C}, {"DA_HIGH", 0x0D}, {"OPTO_IN_A", 0x00},
    {"OPTO_IN_B", 0x01}, {"OPTO_OUT_A", 0x02}, {"OPTO_OUT_B", 0x03}, {"OPTO_INPUT", 0x0E},
    {"OPTO_INT_CTRL", 0x21}, {"OPT0_INT_RESET", 0x20}, {"OPT1_INT_RESET", 0x21}, {"OPT2_INT_RESET", 0x22},
    {"OPT3_INT_RESET", 0x23}, {"OPT4_INT_RESET", 0x24}, {"OPT5_INT_RESET", 0x25}, {"OPT6_INT_RESET", 0x26},
    {"OPT7_INT_RESET", 0x27}, {"TIMER_INT_CTRL", 0x22}, {"TIMER_INT_RESET", 0x28}, {"PIO1_PORT_A", 0x00},
    {"PIO1_PORT_B", 0x01}, {"PIO1_PORT_C", 0x02}, {"PIO1_CTRL", 0x03}, {"PIO2_PORT_A", 0x04},
    {"PIO2_PORT_B", 0x05}, {"PIO2_PORT_C", 0x06}, {"PIO2_CTRL", 0x07}, {"PIO3_PORT_A", 0x0C},
    {"PIO3_PORT_B", 0x0D}, {"PIO3_PORT_C", 0x0E}, {"PIO3_CTRL", 0x0F}, {"PIO4_PORT_A", 0x10},
    {"PIO4_PORT_B", 0x11}, {"PIO4_PORT_C", 0x12}, {"PIO4_CTRL", 0x13}, {"PIO5_PORT_A", 0x14},
    {"PIO5_PORT_B", 0x15}, {"PIO5_PORT_C", 0x16}, {"PIO5_CTRL", 0x17}, {"PIO6_PORT_A", 0x18},
    {"PIO6_PORT_B", 0x19}, {"PIO6_PORT_C", 0x1A}, {"PIO6_CTRL", 0x1B}, {"PIO7_PORT_A", 0x1C},
    {"PIO7_PORT_B", 0x1D}, {"PIO7_PORT_C", 0x1E}, {"PIO7_CTRL", 0x1F}, {"PIO_RESET", 0x2F},
    {"AD_SWTRIG", 0x00}, {"AD_ADDAT", 0x00}, {"AD_ADRANGE", 0x02}, {"AD_ADCONT", 0x04},
    {"AD_ADSTAT", 0x06}, {"AD_STARTCH", 0x06}, {"AD_STOPCH", 0x08}, {"INTCONT", 0x0A},
    {"RESETINT", 0x0C}, {"RESETFIFO", 0x0E}, {"RESETERRORFLAG", 0x10}, {"DAOUT1", 0x20},
    {"DAOUT2", 0x22}, {"DAOUT3", 0x24}, {"DAOUT4", 0x26}, {"DAOUT1_16", 0x00},
    {"DAOUT2_16", 0x02}, {"DAOUT3_16", 0x04}, {"DAOUT4_16", 0x06}, {"DAOUT5_16", 0x08},
    {"DAOUT6_16", 0x0A}, {"DAOUT7_16", 0x0C}, {"DAOUT8_16", 0x0E}, {"DAOUT9_16", 0x10},
    {"DAOUT10_16", 0x12}, {"DAOUT11_16", 0x14}, {"DAOUT12_16", 0x16}, {"DAOUT13_16", 0x18},
    {"DAOUT14_16", 0x1A}, {"DAOUT15_16", 0x1C}, {"DAOUT16_16", 0x1E}, {"OPTO_IN_A_16", 0x00},
    {"OPTO_IN_B_16", 0x02}, {"OPTO_IN_C_16", 0x04}, {"OPTO_IN_D_16", 0x06}, {"OPTO_OUT_A_16", 0x20},
    {"OPTO_OUT_B_16", 0x22}, {"OPTO_OUT_C_16", 0x24}, {"OPTO_OUT_D_16", 0x26}, {"TTL_IN_16", 0x40},
    {"TTL_OUT_16", 0x60}, {"TIMER_0_16", 0x80}, {"TIMER_1_16", 0x82}, {"TIMER_2_16", 0x84},
    {"TIMER_CTRL_16", 0x86}, {"INT_CTRL_16", 0xA0}, {"TIMER_INT_RESET_16", 0xBE}, {"OPTOIN_MASK_16", 0xA2},
    {"OPTOIN_INPUT_16", 0xB0}, {"OPTOIN_RESET_16", 0xC0}, {"TTL_IN_A_32", 0x40}, {"TTL_IN_B_32", 0x44},
    {"TTL_IN_C_32", 0x48}, {"TTL_IN_D_32", 0x4C}, {"TTL_IN_E_32", 0x50}, {"TTL_OUT_A_32", 0x60},
    {"TTL_OUT_B_32", 0x64}, {"TTL_OUT_C_32", 0x68}, {"TTL_OUT_D_32", 0x6C}, {"TTL_OUT_E_32", 0x70},
    {"TIMER_0_32", 0x80}, {"TIMER_1_32", 0x84}, {"TIMER_2_32", 0x88}, {"TIMER_CTRL_32", 0x8C},
    {"INT_CTRL_32", 0xA0}, {"TIMER_INT_RESET_32", 0xBC}, {"DIGIN_MASK_32", 0xA4}, {"DIGIN_INPUT_32", 0xB0},
    {"DIGIN_RESET_32", 0xC0},
};
// kRegisters bounds the index in RegisterOffset, the dialog and readFromStream, so it must grow
// with the table. RegisterIndex is stored as one byte, which limits the table to 256 rows.
static_assert(sizeof kRegisterTable / sizeof kRegisterTable[0] == TWascoFunctionPort::kRegisters);

}  // namespace

// ---- the port ---------------------------------------------------------------------------------

TWascoFunctionPort::TWascoFunctionPort() {
  Name = "WASCO Port";
  SetFunction(0);
}

const std::vector<std::string>& TWascoFunctionPort::RegisterNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TRegister& r : kRegisterTable) v.emplace_back(r.Name);
    return v;
  }();
  return names;
}

// The position is the function number: 0 to 2 read, 3 to 5 write, each in the order byte, word,
// double word. SetFunction's test for reading and the switch in MachEsJetzt both depend on this
// order.
const std::vector<std::string>& TWascoFunctionPort::FunctionNames() {
  static const std::vector<std::string> names = {"Read Port (BYTE)",  "Read Port (WORD)",  "Read Port (DWORD)",
                                                 "Write Port (BYTE)", "Write Port (WORD)", "Write Port (DWORD)"};
  return names;
}

// An index outside the table yields offset 0, which is also the offset of real registers, so the
// result does not show that the index was bad.
std::uint32_t TWascoFunctionPort::RegisterOffset(int index) {
  return index >= 0 && index < kRegisters ? kRegisterTable[index].Offset : 0;
}

// Rebuilds all pins, so pointers to the old ones end here and the caller has to run BuildPinList
// afterwards. An unknown function number becomes 0, the byte read.
void TWascoFunctionPort::SetFunction(int f) {
  if (f < 0 || f >= kFunctions) f = 0;
  Function = static_cast<std::uint8_t>(f);
  FreePins();
  const bool read = f < 3;
  // The bit pins come first and the clock last, because MachEsJetzt takes Pins[0] upwards as bit 0
  // upwards. For the byte write these are WB0 to WB7, with the clock behind them at index 8.
  for (int n = 0; n < BitCount(); ++n)
    AddPin((read ? "Read Bit" : "Write Bit") + std::to_string(n), (read ? "RB" : "WB") + std::to_string(n), 0, 5.0L,
           false);
  SetInputPort(read);
  // Added after SetInputPort and given its own direction, so the clock's direction stays the same
  // for reading and writing functions.
  AddPin("|CLK", "Clock", 0, 5.0L, false).Direction = 1;
}

// With a clock that starts high, the first step only records the level, and the transfer waits
// until the clock falls.
void TWascoFunctionPort::SimStart() {
  // The first step counts as a change: a clock that starts low transfers at once.
  PrevClock = !Clock().GetDigital();
  TIOPort::SimStart();
}

void TWascoFunctionPort::MachEsJetzt() {
  const std::uint16_t* cell = WascoBoardHandle(BaseAddress);
  // A zero cell means that no handle has been stored for this board. Leaving before PrevClock is
  // updated means that an edge is not used up while the board cannot be reached.
  if (!WascoBinding().Loaded() || !cell || *cell == 0) return;
  const bool c = Clock().GetDigital();
  if (c == PrevClock) return;
  PrevClock = c;
  // Only the falling edge transfers. For the levels high, low, low, high there is one transfer, at
  // the first low; the rising edge merely updates PrevClock.
  if (c) return;
  const TWascoApi& w = Wasco();
  const std::uint16_t h = *cell;
  const std::uint32_t o = RegisterOffset(RegisterIndex);
  const std::size_t bits = static_cast<std::size_t>(BitCount());
  // The bit pins only: the clock pin stays the circuit's.
  auto setBits = [&](std::uint32_t v) {
    // Bit i goes to pin i, so a value of 5 puts 5 V on pins 0 and 2 and 0 V on the others.
    for (std::size_t i = 0; i < bits; ++i) Pins[i]->Val = (v >> i) & 1u ? 5.0L : 0.0L;
  };
  auto bitsValue = [&] {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bits; ++i)
      if (Pins[i]->GetDigital()) v |= 1u << i;
    return v;
  };
  switch (Function) {
    case 0:
      if (w.InportB) setBits(w.InportB(h, o) & 0xFFu);
      break;
    case 1:
      if (w.InportW) setBits(w.InportW(h, o));
      break;
    case 2:
      if (w.InportD) setBits(w.InportD(h, o));
      break;
    case 3:
      if (w.OutportB) w.OutportB(h, o, static_cast<std::uint8_t>(bitsValue()));
      // The narrowing loses nothing, since bitsValue sets only as many low bits as the function
      // has bit pins.
      break;
    case 4:
      if (w.OutportW) w.OutportW(h, o, static_cast<std::uint16_t>(bitsValue()));
      break;
    case 5:
      if (w.OutportD) w.OutportD(h, o, bitsValue());
      break;
    default:
      break;
  }
}

// ---- the interface ----------------------------------------------------------------------------

TWasco::TWasco() {
  FreePorts();
  // The interface owns the port; Port is only a typed pointer to it and must not be deleted.
  Port = &AddPort(std::make_unique<TWascoFunctionPort>());
  Name = "WASCO PCI PORT";
  BuildPinList();
  BaseAddress = 0;
  UpdatePorts();
}

bool TWasco::DriverLoaded() {
  if (EnsureVendorLibrary(WascoBinding().Check(), "Wasco")) return true;
  return false;
}

// The row number is the board number: row 0 stands for no board and row n for board n. Without the
// library only row 0 remains.
std::vector<std::string> TWasco::BoardItems() {
  std::vector<std::string> items{Translate("Kein")};
  if (!WascoBinding().Loaded() || !Wasco().GetBoardInfo) return items;
  // Only boards with a cell in the handle table can be chosen: the list also ends there when
  // the library would go on answering.
  for (int n = 1; n < kWascoBoards; ++n) {
    TWascoBoardInfo info{};
    // Ends the list instead of skipping a board, as a skipped number would shift the later rows
    // away from their board numbers.
    if (Wasco().GetBoardInfo(n, &info) != 0) break;
    items.push_back(WascoBoardName(info));
  }
  return items;
}

int TWasco::ShowKonfigDialog() {
  DriverLoaded();
  const std::vector<std::string> boards = BoardItems();
  // The dialog works on copies, so cancelling leaves the port as it was. During a run the function
  // row is not offered; the copy then still equals the port's function, and the pins are not
  // rebuilt.
  FunctionRow = Port->Function;
  RegisterRow = Port->RegisterIndex;
  // A board number that is not in the list, for instance because the library did not load, is
  // shown as row 0.
  if (PendingAddress < 0 || PendingAddress >= static_cast<std::int32_t>(boards.size())) PendingAddress = 0;
  if (KonfigDlg) {
    TPropRows& rows = KonfigDlg->Rows();
    rows.AddComboProp("Board", PendingAddress, 200, boards);
    // Each function has pins of its own (its width, read or written), which a running board
    // keeps.
    if (!SimRunning && !CompiledMode)
      rows.AddComboProp(Translate("Funktion"), FunctionRow, 200, TWascoFunctionPort::FunctionNames());
    rows.AddComboProp("Port", RegisterRow, 200, TWascoFunctionPort::RegisterNames());
  }
  const int result = TIOInterface::ShowKonfigDialog();
  if (result == mrOK) {
    // The same function keeps its pins with what they hold: a read register's bits stay until
    // the next clock edge reads it again, also when the board or register changed at run time.
    if (FunctionRow != Port->Function) Port->SetFunction(FunctionRow);
    if (RegisterRow >= 0 && RegisterRow < TWascoFunctionPort::kRegisters)
      Port->RegisterIndex = static_cast<std::uint8_t>(RegisterRow);
    BuildPinList();
  }
  return result;
}

void TWasco::setKonfigData() {
  TIOInterface::setKonfigData();
  // The chosen row is already the board number and needs no conversion: row 2 becomes board 2.
  BaseAddress = static_cast<std::uint16_t>(PendingAddress);
  BuildPinList();
  UpdatePorts();
}

void TWasco::SimStart() {
  TIOInterface::SimStart();
  UpdatePorts();
  if (!DriverLoaded()) return;
  // The cell belongs to the board number, so two interfaces set to the same board share one
  // handle.
  std::uint16_t* cell = WascoBoardHandle(BaseAddress);
  if (!cell) {
    ReportDevice(Beschriftung(), ByLanguage("Board-Nummer ", "Board number ", "Num\xE9ro de carte ") +
                                     std::to_string(BaseAddress) +
                                     ByLanguage(" gibt es nicht (0 bis ", " does not exist (0 to ", " n'existe pas (0 \xE0 ") +
                                     std::to_string(kWascoBoards - 1) + ").");
    return;
  }
  TWascoBoardInfo info{};
  // OpenBoard gets the buffer that GetBoardInfo has just filled, so the order is fixed. If the
  // board gives no information, the cell keeps what it held: zero, or the handle of an earlier
  // run.
  if (Wasco().GetBoardInfo(BaseAddress, &info) == 0) Wasco().OpenBoard(cell, &info);
}

void TWasco::writeToStream(TWriter& w) {
  TIOInterface::writeToStream(w);
  // Function and register follow the base class's data in this order, and readFromStream must read
  // them in the same order.
  w.Integer(Port->Function);
  w.Integer(Port->RegisterIndex);
}

void TWasco::readFromStream(TReader& r) {
  TIOInterface::readFromStream(r);
  TRecordField field("Function");
  const std::int32_t f = field.Checked(r.Integer(), 0, TWascoFunctionPort::kFunctions - 1);
  field.Is("Register");
  const std::int32_t reg = field.Checked(r.Integer(), 0, TWascoFunctionPort::kRegisters - 1);
  // Both numbers are read and range-checked before the port is touched. SetFunction then creates
  // the pins for the stored function, and BuildPinList has to come after it to pick them up.
  Port->SetFunction(f);
  Port->RegisterIndex = static_cast<std::uint8_t>(reg);
  BuildPinList();
}

KEL_REGISTER_INTERFACE(TWasco, "HW_Andere.bib");
