// The memories (a RAM and a ROM read through by counters) and the I2C master's step program.
#include "Book.h"
#include "Catalog.h"

#include "components/digital/Clocks.h"
#include "components/digital/Counters.h"
#include "components/digital/I2CMaster.h"
#include "components/digital/Memories.h"
#include "components/strings/Strings.h"
#include "panel/FP_Element.h"

namespace examples {
namespace {

// Eight LEDs in a row on the panel, LED k showing bit k of the byte on a memory's outputs
// ("D7" is output 0), bit 7 at the left. The row touches, so it shares one label, right of bit 0.
void LedRow(ProjectRig& rig, TPlatine& b, TIOBauteil& mem, int x, int y, int panelY, const std::string& label) {
  for (int k = 0; k < 8; ++k) {
    TIOBauteil& led = rig.Drop(b, "TBTLed", x + 600, y + 90 * k);
    rig.Connect(b, mem.Output(7 - k), led.Input(0), x + 200 + 20 * k);
    if (auto* e = led.FPElement) e->setGeometry(20 + 24 * (7 - k), panelY, 16, 16);
    if (k == 0) PanelLabel(rig, led, label);
  }
}

// A clock, an 8-bit counter on the memory's address inputs, the memory, eight LEDs.
TIOBauteil& MemoryChain(ProjectRig& rig, TPlatine& b, const std::string& cls, int y, int panelY,
                        const std::string& label) {
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, y);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  TIOBauteil& counter = rig.Drop(b, "TBTCNT8", 600, y);
  rig.Connect(b, clock.Output(0), counter.Input(0), 450);
  TIOBauteil& mem = rig.Drop(b, cls, 1300, y + 600);
  static_cast<TBTMemory&>(mem).SetAddressBits(8);
  // Q0 .. Q7 are outputs 8 .. 1.
  for (int i = 0; i < 8; ++i) rig.Connect(b, counter.Output(8 - i), mem.Input(i), 1000 + 20 * i);
  LedRow(rig, b, mem, 1500, y - 300, panelY, label);
  return mem;
}

std::uint8_t RomPattern(int i) { return static_cast<std::uint8_t>(i % 16 < 8 ? 1 << (i % 8) : 0x80 >> (i % 8)); }
std::uint8_t RamPattern(int i) { return static_cast<std::uint8_t>(i ^ (i >> 1)); }

}  // namespace

void Memory(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& ram = static_cast<TBTMemory&>(
      MemoryChain(rig, b, "TBTRAM", 400, 20, Tx("RAM: Bits 7 bis 0", "RAM: bits 7 to 0", "RAM : bits 7 à 0")));
  auto& rom = static_cast<TBTMemory&>(
      MemoryChain(rig, b, "TBTROM", 2400, 60, Tx("ROM: Bits 7 bis 0", "ROM: bits 7 to 0", "ROM : bits 7 à 0")));
  for (int i = 0; i < 256; ++i) {
    ram.Contents[static_cast<std::size_t>(i)] = RamPattern(i);
    rom.Contents[static_cast<std::size_t>(i)] = RomPattern(i);
  }
  PanelTitle(rig, Tx("Speicher und Lauflicht", "Memory and running light", "Mémoire et chenillard"));
  PanelText(rig, Tx("Start mit F9: RAM (oben) und ROM (unten) laufen von selbst.",
                    "Start with F9: RAM (top) and ROM (below) run by themselves.",
                    "Démarrez avec F9 : RAM (en haut) et ROM (en bas) défilent seules."), 20, 100, 460);
}

void I2C(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  // The bus phases follow a clock of 10 Hz on "CLK", not the board's steps: with the internal
  // clock a whole transfer takes as many steps as it has phases, a few dozen microseconds at the
  // "Fast" speed, and the lamps never light where a user can see them. So one phase lasts a
  // twentieth of a second at every speed, and a transfer about three seconds.
  TIOBauteil& clock = rig.Drop(b, "TBTHiTakt", 200, 100);
  static_cast<TBTHiTakt&>(clock).Frequency = 10;
  // A start request every second; those that come while a transfer runs are lost, so the next
  // transfer starts a second after the last one ended.
  TIOBauteil& start = rig.Drop(b, "TBTHiTakt", 200, 350);
  static_cast<TBTHiTakt&>(start).Frequency = 1;
  auto& data = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 200, 550));
  data.Text = "K";
  TIOBauteil& ground = rig.Drop(b, "TBTMasse", 200, 800);
  auto& m = static_cast<TBT_I2C_Master&>(rig.Drop(b, "TBT_I2C_Master", 900, 400));
  m.Program = {i2cStart, i2cSendWriteAddress, i2cWaitAcknowledge, i2cSendData, i2cWaitAcknowledge, i2cStop};
  m.InternalClock = false;
  rig.Connect(b, clock.Output(0), m.Input(4), 450);
  rig.Connect(b, start.Output(0), m.Input(5), 500);
  rig.Connect(b, data.Output(0), m.Input(3), 550);
  // A slave that always answers: SDA held low.
  rig.Connect(b, ground.Output(0), m.Input(0), 600);
  const int shown[] = {0, 1, 3, 4};  // ERR, BSY, /SCL, /SDA
  const std::string meant[] = {Tx("Fehler (ERR)", "Error (ERR)", "Erreur (ERR)"), Tx("Belegt (BSY)", "Busy (BSY)", "Occupé (BSY)"),
                               Tx("Takt (/SCL)", "Clock (/SCL)", "Horloge (/SCL)"),
                               Tx("Daten (/SDA)", "Data (/SDA)", "Données (/SDA)")};
  // One below the other, each with its meaning beside it.
  for (int k = 0; k < 4; ++k) {
    TIOBauteil& led = rig.Drop(b, "TBTLed", 1800, 100 + 200 * k);
    rig.Connect(b, m.Output(shown[k]), led.Input(0), 1400 + 30 * k);
    if (auto* e = led.FPElement) e->setGeometry(20, 20 + 28 * k, 16, 16);
    PanelLabel(rig, led, meant[k]);
  }
  PanelTitle(rig, Tx("I2C-Master", "I2C master", "Maître I2C"));
  PanelText(rig, Tx("Start mit F9: ERR, BSY, /SCL, /SDA zeigen das Programm, jede Sekunde neu: Start, "
                    "Adresse, Quittung, das Zeichen \"K\", Quittung, Stopp.",
                    "Start with F9: ERR, BSY, /SCL, /SDA show the program, again every second: start, "
                    "address, acknowledge, the character \"K\", acknowledge, stop.",
                    "Démarrez avec F9 : ERR, BSY, /SCL, /SDA montrent le programme, à nouveau chaque "
                    "seconde : départ, adresse, acquittement, le caractère \"K\", acquittement, arrêt."),
            20, 136, 420);
}

}  // namespace examples
