#include "Devices.h"

#include "Book.h"

namespace examples {

TBTHardware& DropHardware(TPlatine& b, std::unique_ptr<TBTHardware> hw, int x, int y) {
  Check(hw != nullptr, "no hardware component");
  const std::string itf = hw->Interface() ? hw->Interface()->ClassName() : std::string("?");
  auto* placed = dynamic_cast<TBTHardware*>(DropObject(b, std::move(hw), "TBTHardware", x, y));
  if (!placed) Fail("no hardware component: " + itf);
  return *placed;
}

TBTHardware& DropHardware(TPlatine& b, const std::string& itf, int x, int y,
                          const std::function<void(TIOInterface&)>& prepare) {
  auto hw = TBTHardware::CreateForInterface(itf);
  if (!hw || !hw->Interface()) Fail("no interface class: " + itf);
  if (prepare) {
    prepare(*hw->Interface());
    hw->Interface()->UpdatePorts();
  }
  return DropHardware(b, std::move(hw), x, y);
}

TBTHardware& DropSerial(TPlatine& b, const std::string& itf, int x, int y, int com,
                        const std::function<void(TSerialInterface&)>& prepare) {
  return DropHardware(b, itf, x, y, [&](TIOInterface& i) {
    auto* serial = dynamic_cast<TSerialInterface*>(&i);
    if (!serial) Fail("not a serial interface: " + itf);
    serial->SetCom(com);
    if (prepare) prepare(*serial);
  });
}

int InputNamed(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.InputCount(); ++i)
    if (c.Input(i).Name() == name) return i;
  Fail("no input " + name);
}

int OutputNamed(TIOBauteil& c, const std::string& name) {
  for (int i = 0; i < c.OutputCount(); ++i)
    if (c.Output(i).Name() == name) return i;
  Fail("no output " + name);
}

}  // namespace examples
