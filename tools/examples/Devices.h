#pragma once
// Hardware components in the examples: dropped as the library strip drops one, with the device
// chosen first (a COM port, a base address) as the user chooses it in the settings dialog.
#include <functional>
#include <memory>
#include <string>

#include "hardware/BT_Hardware.h"
#include "hardware/IO_srial.h"

namespace examples {

// A hardware component made elsewhere (its interface set by hand), dropped at (x, y).
TBTHardware& DropHardware(TPlatine& b, std::unique_ptr<TBTHardware> hw, int x, int y);
// A hardware component of the interface class; `prepare` chooses the device, after which the
// interface rebuilds its ports as the settings dialog's OK does.
TBTHardware& DropHardware(TPlatine& b, const std::string& itf, int x, int y,
                          const std::function<void(TIOInterface&)>& prepare = {});
// A serial device on COM `com`; `prepare` sets what else the example chooses before the ports
// are rebuilt.
TBTHardware& DropSerial(TPlatine& b, const std::string& itf, int x, int y, int com,
                        const std::function<void(TSerialInterface&)>& prepare = {});

// The index of a pin by its name; a builder that names a missing pin fails.
int InputNamed(TIOBauteil& c, const std::string& name);
int OutputNamed(TIOBauteil& c, const std::string& name);

}  // namespace examples
