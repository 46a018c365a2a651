// What the Kolter USB mini modules are for, in three languages.
#include <string>

#include "core/HelpText.h"

namespace {

// Index 0 is German, 1 English and 2 French, the order in which the constructor below joins them
// to its arguments. The figures follow the driver: 6 ms from ClockPulse, one port per step from
// TKolterUSBInterface::MachEsJetzt.
const char* const kCommon[3] = {
    R"(<p>Das Modul meldet sich als virtuelle COM-Schnittstelle, über die jedoch kein Zeichen läuft: Es wird Bit für Bit über die Steuerleitungen getaktet (DTR Daten zum Modul, CTS Daten vom Modul, RTS während eines Schreibvorgangs, der Break-Zustand der Sendeleitung als Takt). Jeder Takt dauert etwa 6 ms; während ein Wert übertragen wird, läuft die übrige Schaltung weiter. Je Simulationsschritt wird ein Port des Moduls bedient, Ausgänge werden nur bei einer Änderung gesendet. Im Eigenschaften-Dialog wählen Sie die COM-Schnittstelle; welches Gerät sie meint, steht in "Settings/Devices.ini", Abschnitt [COM]. Ist sie beim Start nicht erreichbar, erscheint einmal eine Meldung und die Simulation läuft ohne das Modul weiter.</p>)",
    R"(<p>The module shows up as a virtual COM port, but no character travels through it: it is clocked bit by bit through the control lines (DTR data to the module, CTS data from the module, RTS while a value is written, the break state of the transmit line as the clock). Each clock takes about 6 ms; while a value is transferred the rest of the circuit keeps running. Each step of the run serves one port of the module, and outputs are sent only when they change. Choose the COM port in the options dialog; which device it means is set in "Settings/Devices.ini", section [COM]. When it cannot be reached at run start, one message is shown and the run goes on without the module.</p>)",
    R"(<p>Le module se présente comme un port COM virtuel, mais aucun caractère n'y circule : il est cadencé bit par bit par les lignes de contrôle (DTR données vers le module, CTS données du module, RTS pendant une écriture, l'état break de la ligne d'émission comme horloge). Chaque impulsion dure environ 6 ms ; pendant un transfert, le reste du circuit continue. Chaque pas de la simulation sert un port du module, et les sorties ne sont envoyées que lorsqu'elles changent. Choisissez le port COM dans le dialogue des propriétés ; le périphérique qu'il désigne se règle dans "Settings/Devices.ini", section [COM]. S'il est inaccessible au démarrage, un message s'affiche une fois et la simulation continue sans le module.</p>)"};

// Does its work in the constructor: the constants below register their texts during static
// initialisation and are not read afterwards. kCommon holds plain pointers to literals, which are
// set before such constructors run.
struct TKolterHelp {
  TKolterHelp(const char* cls, const char* de, const char* en, const char* fr) {
    // The joined strings live until the constructor ends, so the pointers passed on are good for
    // the length of the call.
    const std::string t[3] = {std::string(de) + kCommon[0], std::string(en) + kCommon[1], std::string(fr) + kCommon[2]};
    RegisterHelpText(cls, t[0].c_str(), t[1].c_str(), t[2].c_str());
  }
};

// The class name is plain text that the compiler does not compare with the class, so a rename has
// to be repeated here. The pin names come from the constructor of the port.
const TKolterHelp kOpto4In{"TOpto4In",
    "<h2>Kolter USB Opto-4 In</h2><p>Vier Optokoppler-Eingänge O1..O4: 5 V, wenn der Eingang des Moduls angesteuert ist, sonst 0 V.</p>",
    "<h2>Kolter USB Opto-4 In</h2><p>Four opto-coupler inputs O1..O4: 5 V while the module's input is driven, else 0 V.</p>",
    "<h2>Kolter USB Opto-4 In</h2><p>Quatre entrées à optocoupleur O1..O4 : 5 V quand l'entrée du module est commandée, sinon 0 V.</p>"};
// The limit is the strict comparison in Mask, so exactly 2.5 V leaves an output off. The first
// step sends because LastSent is set to -1 at run start.
const TKolterHelp kOpto4Out{"TOpto4Out",
    "<h2>Kolter USB Opto-4 Out</h2><p>Vier Optokoppler-Ausgänge O1..O4; ein Eingang über 2,5 V schaltet seinen Ausgang ein. Im ersten Schritt einer Simulation wird immer gesendet.</p>",
    "<h2>Kolter USB Opto-4 Out</h2><p>Four opto-coupler outputs O1..O4; an input above 2.5 V switches its output on. The first step of a run always sends.</p>",
    "<h2>Kolter USB Opto-4 Out</h2><p>Quatre sorties à optocoupleur O1..O4 ; une entrée au-dessus de 2,5 V active sa sortie. Le premier pas d'une simulation envoie toujours.</p>"};
// Inputs come first because NextPort is raised from 0 to 1 before it is used. Swapping the two
// ports in the TMini_Proto constructor would make this text untrue.
const TKolterHelp kProto{"TMini_Proto",
    "<h2>Kolter USB-Proto</h2><p>16 TTL-Ausgänge O0..O15 und 16 TTL-Eingänge I0..I15. Ausgänge und Eingänge werden abwechselnd bedient, im ersten Schritt die Eingänge.</p>",
    "<h2>Kolter USB-Proto</h2><p>16 TTL outputs O0..O15 and 16 TTL inputs I0..I15. Outputs and inputs are served in turn, the inputs first.</p>",
    "<h2>Kolter USB-Proto</h2><p>16 sorties TTL O0..O15 et 16 entrées TTL I0..I15. Sorties et entrées sont servies à tour de rôle, les entrées d'abord.</p>"};
// The letter O names inputs here, while on the Opto-4 Out module it names outputs.
const TKolterHelp kIO{"TMini_IO",
    "<h2>Kolter USB-IO</h2><p>Zwei Relais R1, R2 und zwei Optokoppler-Eingänge O1, O2, abwechselnd bedient.</p>",
    "<h2>Kolter USB-IO</h2><p>Two relays R1, R2 and two opto-coupler inputs O1, O2, served in turn.</p>",
    "<h2>Kolter USB-IO</h2><p>Deux relais R1, R2 et deux entrées à optocoupleur O1, O2, servis à tour de rôle.</p>"};
// The range is fixed because TMini_DACOutPort sets it again before it takes the raw value. The
// last word outlives a restart since that port has no SimStart of its own to reset it.
const TKolterHelp kDAC{"TMini_DAC",
    "<h2>Kolter USB-DAC1</h2><p>Ein Analogausgang \"DAC\" von -10 V bis +10 V mit 16 Bit. Der Bereich ist fest. Ein unveränderter Wert wird auch nach einem Neustart der Simulation nicht erneut gesendet.</p>",
    "<h2>Kolter USB-DAC1</h2><p>One analogue output \"DAC\" from -10 V to +10 V with 16 bits. The range is fixed. An unchanged value is not sent again, not even after the run is restarted.</p>",
    "<h2>Kolter USB-DAC1</h2><p>Une sortie analogique \"DAC\" de -10 V à +10 V sur 16 bits. La plage est fixe. Une valeur inchangée n'est pas renvoyée, même après un redémarrage de la simulation.</p>"};
// The time adds up from two writes of 1 + 16 * 6 + 1 = 98 ms and two reads of 16 * 6 = 96 ms,
// together 388 ms. The upper limit is 65535 * 65536 + 65535.
const TKolterHelp kCounter{"TMini_Counter",
    "<h2>Kolter USB-Counter</h2><p>Der Ausgang \"Z\" zeigt den Zählerstand des Moduls (0 bis 4294967295, unskaliert). Fällt der Eingang \"RST\" von High auf Low, wird der Zähler gelöscht. Eine Zählerabfrage dauert etwa 390 ms.</p>",
    "<h2>Kolter USB-Counter</h2><p>Output \"Z\" shows the module's count (0 to 4294967295, not scaled). When input \"RST\" falls from high to low the counter is cleared. One reading of the count takes about 390 ms.</p>",
    "<h2>Kolter USB-Counter</h2><p>La sortie \"Z\" indique le compte du module (0 à 4294967295, non mis à l'échelle). Quand l'entrée \"RST\" passe du niveau haut au niveau bas, le compteur est remis à zéro. Une lecture du compte dure environ 390 ms.</p>"};

}  // namespace
