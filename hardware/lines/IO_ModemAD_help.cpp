// What the A/D converter boards on the COM control lines are for, in three languages.
#include <string>

#include "core/HelpText.h"

namespace {

// The paragraph shared by all the boards, in the order German, English, French; TADHelp picks its
// elements by these fixed indices, so a swap here would put two languages together on one page.
// Raw strings let the quotes around Settings/Devices.ini stand unescaped, but a closing
// parenthesis directly followed by a quote inside the text would end the literal early. The array
// holds only constant pointers, so it is filled before the constructors of the objects below run.
const char* const kCommon[3] = {
    R"(<p>Der Wandler hängt an den Steuerleitungen einer COM-Schnittstelle: Takt, Chip-Select und Daten zum Wandler an DTR, RTS und TXD (Break-Zustand), Daten vom Wandler und Bereit-Signal an CTS und DSR. Jede Wandlung wird im Simulationsschritt Bit für Bit getaktet; über die Leitung läuft kein Zeichen. Im Eigenschaften-Dialog wählen Sie die COM-Schnittstelle; welches Gerät sie meint, steht in "Settings/Devices.ini", Abschnitt [COM]. Ist sie beim Start nicht erreichbar, erscheint einmal eine Meldung und die Simulation läuft ohne den Wandler weiter. Ohne Wandler an der Leitung zeigen die Eingänge ein festes Bitmuster. Bereiche, die als änderbar gelten, stellen Sie im Pin-Dialog ein.</p>)",
    R"(<p>The converter hangs on the control lines of a COM port: clock, chip select and data to the converter on DTR, RTS and TXD (break state), data from the converter and its ready signal on CTS and DSR. Each conversion is clocked bit by bit in the step of the run; no character travels over the line. Choose the COM port in the options dialog; which device it means is set in "Settings/Devices.ini", section [COM]. When it cannot be reached at run start, one message is shown and the run goes on without the converter. Without a converter on the line the inputs show a fixed bit pattern. Ranges marked editable are set in the pin dialog.</p>)",
    R"(<p>Le convertisseur est relié aux lignes de contrôle d'un port COM : horloge, sélection et données vers le convertisseur sur DTR, RTS et TXD (état break), données du convertisseur et signal prêt sur CTS et DSR. Chaque conversion est cadencée bit par bit dans le pas de la simulation ; aucun caractère ne circule sur la ligne. Choisissez le port COM dans le dialogue des propriétés ; le périphérique qu'il désigne se règle dans "Settings/Devices.ini", section [COM]. S'il est inaccessible au démarrage, un message s'affiche une fois et la simulation continue sans le convertisseur. Sans convertisseur sur la ligne, les entrées montrent un motif de bits fixe. Les plages modifiables se règlent dans le dialogue des broches.</p>)"};

// Registers one board's page as a side effect of its constructor: each constant below is built
// during static initialisation, so its text is handed over without any call from elsewhere. The
// object itself keeps no data.
struct TADHelp {
  TADHelp(const char* cls, const char* de, const char* en, const char* fr) {
    // The board's own text goes first, so its h2 heading opens the page and the shared paragraph
    // closes it. The std::string around the first operand is needed because two char pointers
    // cannot be joined with +.
    const std::string t[3] = {std::string(de) + kCommon[0], std::string(en) + kCommon[1], std::string(fr) + kCommon[2]};
    // The three pointers lead into the local array t and end with this constructor.
    RegisterHelpText(cls, t[0].c_str(), t[1].c_str(), t[2].c_str());
  }
};

// The key is the name of the interface class, not of its port class. The figures hang together: 12
// bits at 1 mV a step end at 4095 mV, and the port's kOutOfRange of 10000 is the 10 V named here.
// Eight channels at 2 ms or more make a step last at least 16 ms.
const TADHelp kADS12{"TADS12_API",
    "<h2>ELV ADS12</h2><p>Acht Kanäle IN0..IN7 mit 12 Bit, 0 bis 4,095 V (1 mV je Stufe). Jeder Schritt wandelt alle acht Kanäle, je Kanal mindestens 2 ms. Ein Messwert außerhalb des Bereichs zeigt 10 V.</p>",
    "<h2>ELV ADS12</h2><p>Eight channels IN0..IN7 with 12 bits, 0 to 4.095 V (1 mV a step). Each step converts all eight channels, at least 2 ms each. A reading out of range shows 10 V.</p>",
    "<h2>ELV ADS12</h2><p>Huit canaux IN0..IN7 sur 12 bits, 0 à 4,095 V (1 mV par pas). Chaque pas convertit les huit canaux, au moins 2 ms chacun. Une mesure hors plage indique 10 V.</p>"};
// The range maximum doubles as the reference, so a wrong maximum in the pin dialog scales every
// reading wrongly.
const TADHelp kLTC{"TLTC2400",
    "<h2>ELV 24-Bit-A/D-Wandler (LTC2400)</h2><p>Ein Eingang E1 mit 24 Bit; das Maximum des Bereichs ist die Referenzspannung (Vollausschlag). Negative Spannungen und der erweiterte Bereich werden angezeigt. Während einer Wandlung behält E1 seinen letzten Wert.</p>",
    "<h2>ELV 24-bit A/D converter (LTC2400)</h2><p>One input E1 with 24 bits; the range maximum is the reference voltage (full scale). Negative voltages and the extended range are shown. While a conversion runs E1 keeps its last value.</p>",
    "<h2>Convertisseur A/N 24 bits ELV (LTC2400)</h2><p>Une entrée E1 sur 24 bits ; le maximum de la plage est la tension de référence (pleine échelle). Les tensions négatives et la plage étendue sont affichées. Pendant une conversion, E1 garde sa dernière valeur.</p>"};
// The answer lags one command behind: the transfer that asks for K0 brings the value of the
// channel before it, which wraps round to K7. At 2 ms or more a transfer, a full round of eight
// takes at least 16 ms.
const TADHelp kConrad{"T8KanalInterface_API",
    "<h2>Conrad 8-Kanal-A/D-Wandler</h2><p>Acht Kanäle K0..K7 mit 12 Bit, 0 bis 5 V. Je Übertragung (höchstens alle 2 ms) wird ein Kanal gelesen; der Wandler liefert das Ergebnis des vorigen Befehls, die erste Übertragung landet daher auf K7.</p>",
    "<h2>Conrad 8-channel A/D converter</h2><p>Eight channels K0..K7 with 12 bits, 0 to 5 V. Each transfer (at most every 2 ms) reads one channel; the converter answers the command before, so the first transfer lands on K7.</p>",
    "<h2>Convertisseur A/N 8 canaux Conrad</h2><p>Huit canaux K0..K7 sur 12 bits, 0 à 5 V. Chaque transfert (au plus toutes les 2 ms) lit un canal ; le convertisseur répond à la commande précédente, le premier transfert arrive donc sur K7.</p>"};
// With one channel a step, each input is renewed every eighth step. 12 bits at 1 mV a step give
// the upper end of 4.095 V.
const TADHelp kS812{"TSerai812_API",
    "<h2>SERAI 8-12</h2><p>Acht Kanäle mit 12 Bit, 0 bis 4,095 V; ein Kanal je Schritt. Die Pin-Namen folgen der Sprache beim Anlegen: K1..K8, CH1..CH8 oder C1..C8.</p>",
    "<h2>SERAI 8-12</h2><p>Eight channels with 12 bits, 0 to 4.095 V; one channel a step. The pin names follow the language at creation: K1..K8, CH1..CH8 or C1..C8.</p>",
    "<h2>SERAI 8-12</h2><p>Huit canaux sur 12 bits, 0 à 4,095 V ; un canal par pas. Les noms des broches suivent la langue à la création : K1..K8, CH1..CH8 ou C1..C8.</p>"};
// Six channels at 3 ms or more need at least 18 ms a round, and longer when DSR holds a transfer
// back.
const TADHelp kS610{"TSerai610_API",
    "<h2>SERAI 6-10</h2><p>Sechs Klemmen K2..K7 mit 10 Bit und eigenen Bereichen (±5 V, 0..10 V, ±10 V). Ein Kanal je Übertragung, höchstens alle 3 ms und nur, wenn der Wandler über DSR bereit meldet.</p>",
    "<h2>SERAI 6-10</h2><p>Six connectors K2..K7 with 10 bits and ranges of their own (±5 V, 0..10 V, ±10 V). One channel a transfer, at most every 3 ms and only while the converter reports ready on DSR.</p>",
    "<h2>SERAI 6-10</h2><p>Six connecteurs K2..K7 sur 10 bits avec leurs propres plages (±5 V, 0..10 V, ±10 V). Un canal par transfert, au plus toutes les 3 ms et seulement quand le convertisseur signale prêt sur DSR.</p>"};
// At 21 ms or more a reading, E1 changes at most about 47 times a second; 8 bits over 5 V make a
// step of roughly 20 mV.
const TADHelp kS18{"TSerai18_API",
    "<h2>SERAI 1-8</h2><p>Ein Eingang E1 mit 8 Bit, 0 bis 5 V. Eine Messung dauert mindestens 21 ms; die Schaltung läuft währenddessen weiter.</p>",
    "<h2>SERAI 1-8</h2><p>One input E1 with 8 bits, 0 to 5 V. A reading takes at least 21 ms; the circuit keeps running meanwhile.</p>",
    "<h2>SERAI 1-8</h2><p>Une entrée E1 sur 8 bits, 0 à 5 V. Une mesure dure au moins 21 ms ; le circuit continue pendant ce temps.</p>"};

}  // namespace
