// Links between program instances: a TCP value link client and server on 127.0.0.1:30000
// (channel 1) in the same project, and a DDE server whose item a DDE client reads back. A
// second instance can take either side; without one the run goes on: the client tries again
// every minute and the DDE client every 3 s.
#include "Book.h"
#include "Catalog.h"
#include "Devices.h"
#include "components/digital/Clocks.h"
#include "hardware/BT_Hardware.h"
#include "hardware/dde/Dde.h"
#include "hardware/net/TcpValueLink.h"

namespace examples {
void InstanceLinks(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& clock = static_cast<TBTTaktgeber&>(rig.Drop(b, "TBTTaktgeber", 100, 300));
  clock.N = 5;
  PanelTitle(rig, Tx("Verbindungen zwischen Instanzen", "Links between instances", "Liaisons entre instances"));
  rig.panel.Options.Bounds = {660, 160, 600, 420};
  PanelText(rig,
            Tx("TCP-Wertverbindung: Client und Server auf 127.0.0.1:30000, Kanal 1. DDE: der Client liest "
               "MAIN_DDES1_S0 beim Dienst \"kelvanto40\", Thema \"DDE\".",
               "TCP value link: client and server on 127.0.0.1:30000, channel 1. DDE: the client reads "
               "MAIN_DDES1_S0 of the service \"kelvanto40\", topic \"DDE\".",
               "Liaison de valeurs TCP : client et serveur sur 127.0.0.1:30000, canal 1. DDE : le client lit "
               "MAIN_DDES1_S0 du service \"kelvanto40\", sujet \"DDE\"."),
            20, 10, 540);
  TIOBauteil& high = Fixed(rig, b, 5, 100, 700);
  TBTHardware& client = DropHardware(b, "TTCP", 500, 100, [](TIOInterface& itf) {
    if (auto* t = dynamic_cast<TTCP*>(&itf)) t->Channel = 1;
  });
  rig.Connect(b, clock.Output(0), client.Input(InputNamed(client, "TX")), 420);
  rig.Connect(b, high.Output(0), client.Input(InputNamed(client, "EN")), 440);
  TBTHardware& server = DropHardware(b, "TTCP", 500, client.Bounds().Bottom + 200, [](TIOInterface& itf) {
    if (auto* t = dynamic_cast<TTCP*>(&itf)) {
      t->Type = 1;
      t->Channel = 1;
    }
  });
  TIOBauteil& led = rig.Drop(b, "TBTLed", 1000, server.Bounds().Top);
  if (led.FPElement) led.FPElement->move(20, 80);
  rig.Connect(b, server.Output(OutputNamed(server, "RX")), led.Input(0), 960);
  TIOBauteil& cn = rig.Drop(b, "TBTLed", 1000, client.Bounds().Top);
  if (cn.FPElement) cn.FPElement->move(80, 80);
  rig.Connect(b, client.Output(OutputNamed(client, "CN")), cn.Input(0), 960);

  const int y = server.Bounds().Bottom + 300;
  auto& dde = static_cast<TBT_DDE_Server&>(rig.Drop(b, "TBT_DDE_Server", 500, y));
  rig.Connect(b, clock.Output(0), dde.Input(0), 440);
  auto& reader = static_cast<TBT_DDE_Client&>(rig.Drop(b, "TBT_DDE_Client", 500, dde.Bounds().Bottom + 300));
  reader.Server = "kelvanto40";
  reader.Topic = "DDE";
  reader.Item = "MAIN_DDES1_S0";
  TIOBauteil& shown = rig.Drop(b, "TBTStrDisplay", 1000, reader.Bounds().Top);
  if (shown.FPElement) shown.FPElement->move(160, 80);
  rig.Connect(b, reader.Output(0), shown.Input(0), 960);
}

}  // namespace examples
