// The maker's serial modules: a clock switches relay 1 of the USB relay card and resets counter
// CN1 of the ROTX3, a slider sets PINBAY18's port B, and the first THERMA channel, the ROTX3's
// count and the frequency module's reading show on the front panel. Without the modules each
// stays silent and the run goes on.
#include "Book.h"
#include "Catalog.h"
#include "components/digital/Clocks.h"
#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"

namespace examples {
namespace {

TBTHardware& DropModule(TPlatine& b, const std::string& itf, int x, int y, int com) {
  auto hw = TBTHardware::CreateForInterface(itf);
  auto* serial = dynamic_cast<TSerialInterface*>(hw->Interface());
  if (!serial) throw std::runtime_error("not a serial interface: " + itf);
  serial->SetCom(com);
  serial->UpdatePorts();
  auto* placed = dynamic_cast<TBTHardware*>(DropObject(b, std::move(hw), "TBTHardware", x, y));
  if (!placed) throw std::runtime_error("no hardware component: " + itf);
  return *placed;
}

int InputCalled(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.InputCount(); ++i)
    if (c.Input(i).Name() == name) return i;
  throw std::runtime_error("no input " + name);
}
int OutputCalled(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.OutputCount(); ++i)
    if (c.Output(i).Name() == name) return i;
  throw std::runtime_error("no output " + name);
}

}  // namespace

void NorvexModules(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", 100, 100));
  clock.N = 5;
  TIOBauteil& slider = rig.Drop(b, "TBTSlider", 100, 500);
  if (slider.FPElement) slider.FPElement->move(20, 60);
  TBTHardware& relais = DropModule(b, "TNorvexRelais", 600, 100, 5);
  TBTHardware& rotx = DropModule(b, "TNORVEX_Rotx", 600, 700, 6);
  TBTHardware& multi = DropModule(b, "TNORVEX_Multi", 600, 1500, 7);
  TBTHardware& therma = DropModule(b, "TNORVEX_THERMA", 1400, 100, 8);
  TBTHardware& freq = DropModule(b, "TNorvexFreq", 1400, 900, 9);
  TIOBauteil& temp = rig.Drop(b, "TBTNumDisplay", 2200, 100);
  if (temp.FPElement) temp.FPElement->move(120, 70);
  TIOBauteil& count = rig.Drop(b, "TBTNumDisplay", 2200, 500);
  if (count.FPElement) count.FPElement->move(120, 150);
  TIOBauteil& hz = rig.Drop(b, "TBTNumDisplay", 2200, 900);
  if (hz.FPElement) hz.FPElement->move(120, 230);
  PanelTitle(rig, Tx("µKOV-Module", "µKOV modules", "Modules µKOV"));
  rig.panel.Options.Bounds = {660, 160, 600, 420};
  PanelText(rig,
            Tx("Die Module an COM 5 bis COM 9 in Settings/Devices.ini eintragen; dann Start.",
               "Map the modules' COM 5 to COM 9 in Settings/Devices.ini; then start.",
               "Associez COM 5 à COM 9 des modules dans Settings/Devices.ini ; puis démarrez."),
            20, 10, 540);

  rig.Connect(b, clock.Output(0), relais.Input(InputCalled(relais, "RL1")), 400);
  rig.Connect(b, clock.Output(0), rotx.Input(InputCalled(rotx, "|RST1")), 420);
  rig.Connect(b, slider.Output(0), multi.Input(InputCalled(multi, "B0")), 440);
  rig.Connect(b, therma.Output(OutputCalled(therma, "B0")), temp.Input(0), 2100);
  rig.Connect(b, rotx.Output(OutputCalled(rotx, "CN1")), count.Input(0), 2120);
  rig.Connect(b, freq.Output(OutputCalled(freq, "F")), hz.Input(0), 2140);
}

}  // namespace examples
