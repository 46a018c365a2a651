// What the laboratory power supply interfaces do, in three languages.
#include "core/HelpText.h"
#include "hardware/instruments/HelpCommon.h"

namespace {

// The port names in quotation marks repeat those the constructors in PowerSupplies.cpp set for
// each language, so a renamed port or pin has to be renamed here as well. Both TR pins high mean
// no tracking because SendChanges adds them up to 3 and sends TRACK0; VD3 and VD5 likewise end in
// VDD0. The promise of a decimal point and no exponent rests on FormatNumber, and the repeated
// query on ParseLine, which alone advances QueryState. The line settings come from
// SetDeviceDefaults.
const THelpTextRegistrar kLps{"TMotech_LPS305",
R"(<h2>MOTECH LPS-300 Serie</h2>
<p>Steuert ein programmierbares Labornetzgerät der LPS-300-Serie über eine serielle Leitung (2400 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Das "Steuerregister" nimmt die Sollwerte: Spannungen V1+ und V2-, Strombegrenzungen I1+ und I2-, "OE" schaltet die Ausgänge, TR1/TR2 wählen das Tracking (beide High: kein Tracking), VD3/VD5 den Digitalausgang 3,3 V oder 5 V (beide High: aus), BPE den Signalton und LOW die CC-Kompensation. Jede Änderung wird einmal gesendet, beim Start der Simulation alle Einstellungen. Zahlen gehen immer mit Dezimalpunkt und ohne Exponent hinaus.</p>
<p>Das "Statusregister" fragt abwechselnd die Ausgangsspannungen V1+ und V2- und das Statuswort ab (CC/CV-Modus, Tracking, Digitalausgang, Ausgänge, Überlast, Lüfter, Signalton, Kompensation). Steuer- und Statusregister wechseln sich Schritt für Schritt ab; eine Abfrage ohne Antwort wird wiederholt.</p>
<p>Beispielprojekt: Labornetzgeraet.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>MOTECH LPS-300 Series</h2>
<p>Drives a programmable laboratory power supply of the LPS-300 series over a serial line (2400 baud, 8 data bits, no parity, 1 stop bit). The "Control register" takes the settings: voltages V1+ and V2-, current limits I1+ and I2-; "OE" switches the outputs, TR1/TR2 choose tracking (both high: no tracking), VD3/VD5 the 3.3 V or 5 V digital output (both high: off), BPE the beeper and LOW the CC compensation. Every change is sent once, every setting at run start. Numbers always go out with a decimal point and without an exponent.</p>
<p>The "Status register" asks in turn for the output voltages V1+ and V2- and the status word (CC/CV mode, tracking, digital output, outputs, overload, fan, beeper, compensation). Control and status register take turns step by step; a query without an answer is asked again.</p>
<p>Example project: Power_supply.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Série MOTECH LPS-300</h2>
<p>Pilote une alimentation de laboratoire programmable de la série LPS-300 par une ligne série (2400 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Le "Registre contôle" prend les consignes : tensions V1+ et V2-, limites de courant I1+ et I2- ; "OE" commute les sorties, TR1/TR2 choisissent le tracking (les deux à l'état haut : pas de tracking), VD3/VD5 la sortie digitale 3,3 V ou 5 V (les deux : éteinte), BPE le bip et LOW la compensation CC. Chaque changement est envoyé une fois, tous les réglages au démarrage. Les nombres partent toujours avec un point décimal et sans exposant.</p>
<p>Le "Registre état" demande tour à tour les tensions de sortie V1+ et V2- et le mot d'état (mode CC/CV, tracking, sortie digitale, sorties, surcharge, ventilateur, bip, compensation). Les deux registres alternent pas à pas ; une demande sans réponse est répétée.</p>
<p>Projet d'exemple : Alimentation.prj.</p>)" KEL_INSTRUMENT_COM_FR};

// The ranges and steps follow from SendChanges: 0 to 350 tenths of a volt and 0 to 250 hundredths
// of an ampere, clamped before sending. EN high goes out as "E" and low as "L"; SimStop sends "E"
// once more, which is the release of the keyboard at the end. The port contains no reading code,
// in line with the last sentence of the description. The example project is the one named in the
// LPS text too, so renaming it means changing both entries in all three languages.
const THelpTextRegistrar kDigi35{"TVoltcraft_Digi35CPU",
R"(<h2>Voltcraft DIGI 35 CPU</h2>
<p>Steuert das Netzgerät DIGI 35 CPU über eine serielle Leitung (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit, ohne Handshake). Der "Steuerport" nimmt die Ausgangsspannung U (0 bis 35 V, in Schritten von 0,1 V), die Strombegrenzung I (0 bis 2,5 A, in Schritten von 0,01 A) und EN: High gibt die Tastatur des Geräts frei, Low sperrt sie. Werte außerhalb des Bereichs werden begrenzt gesendet. Jede Änderung wird einmal gesendet, beim Start alle Einstellungen; am Ende der Simulation wird die Tastatur wieder freigegeben. Das Gerät meldet nichts zurück.</p>
<p>Beispielprojekt: Labornetzgeraet.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Voltcraft DIGI 35 CPU</h2>
<p>Drives the DIGI 35 CPU power supply over a serial line (9600 baud, 8 data bits, no parity, 1 stop bit, no handshake). The "Control port" takes the output voltage U (0 to 35 V in steps of 0.1 V), the current limit I (0 to 2.5 A in steps of 0.01 A) and EN: high enables the device's keyboard, low locks it. Values outside the range are sent clamped. Every change is sent once, every setting at run start; when the run stops the keyboard is enabled again. The device reports nothing back.</p>
<p>Example project: Power_supply.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Voltcraft DIGI 35 CPU</h2>
<p>Pilote l'alimentation DIGI 35 CPU par une ligne série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt, sans contrôle de flux). Le "Contrôle port" prend la tension de sortie U (0 à 35 V par pas de 0,1 V), la limite de courant I (0 à 2,5 A par pas de 0,01 A) et EN : l'état haut libère le clavier de l'appareil, l'état bas le verrouille. Les valeurs hors plage sont envoyées limitées. Chaque changement est envoyé une fois, tous les réglages au démarrage ; à l'arrêt de la simulation le clavier est libéré. L'appareil ne renvoie rien.</p>
<p>Projet d'exemple : Alimentation.prj.</p>)" KEL_INSTRUMENT_COM_FR};

}  // namespace
