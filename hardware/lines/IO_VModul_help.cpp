// What the Kolter VModul modules are for, in three languages.
#include <string>

#include "core/HelpText.h"

namespace {

// Indexed 0 German, 1 English, 2 French, the order TVHelp relies on when it joins the tables.
// These are raw strings because the text quotes "Settings/Devices.ini"; such a string ends at the
// first closing bracket followed by a double quote, so that pair must not occur inside the text.
// The paragraph names both the RS232 and the USB clocking, which lets all six help entries share
// it.
const char* const kCommon[3] = {
    R"(<p>Das Modul wird über die Steuerleitungen einer COM-Schnittstelle Bit für Bit getaktet (DTR Daten zum Modul, CTS Daten vom Modul, RTS während eines Befehls; Takt beim RS232-Modell über den Break-Zustand, beim USB-Modell über ein gesendetes Null-Byte). Während einer Übertragung läuft die übrige Schaltung weiter. Im Eigenschaften-Dialog wählen Sie die COM-Schnittstelle (COM 1 bis 19); welches Gerät sie meint, steht in "Settings/Devices.ini", Abschnitt [COM]. Ist sie beim Start nicht erreichbar, erscheint einmal eine Meldung und die Simulation läuft ohne das Modul weiter.</p>)",
    R"(<p>The module is clocked bit by bit through the control lines of a COM port (DTR data to the module, CTS data from the module, RTS during a command; the RS232 model is clocked by the break state, the USB model by a zero byte sent). While a transfer runs the rest of the circuit keeps running. Choose the COM port (COM 1 to 19) in the options dialog; which device it means is set in "Settings/Devices.ini", section [COM]. When it cannot be reached at run start, one message is shown and the run goes on without the module.</p>)",
    R"(<p>Le module est cadencé bit par bit par les lignes de contrôle d'un port COM (DTR données vers le module, CTS données du module, RTS pendant une commande ; le modèle RS232 est cadencé par l'état break, le modèle USB par un octet nul envoyé). Pendant un transfert, le reste du circuit continue. Choisissez le port COM (COM 1 à 19) dans le dialogue des propriétés ; le périphérique qu'il désigne se règle dans "Settings/Devices.ini", section [COM]. S'il est inaccessible au démarrage, un message s'affiche une fois et la simulation continue sans le module.</p>)"};

// Shared by the three A/D entries. The ranges and the 9 ms are plain text, not taken from a
// constant, so a change of either has to be made here by hand in all three languages. The label
// "Bereich [Jumper]" stays German in each of them.
const char* const kAD[3] = {
    "<p>Der Bereich \"Bereich [Jumper]\" muss der Steckbrücke auf dem Modul entsprechen: +/- 10 V, 0..10 V, +/- 5 V, 0..5 V, 0..2,5 V oder 0..25 mA (Shunt). Ein Kanal wird angefordert und frühestens 9 ms später gelesen, ein Kanal nach dem anderen.</p>",
    "<p>The range \"Bereich [Jumper]\" must match the jumper on the module: +/- 10 V, 0..10 V, +/- 5 V, 0..5 V, 0..2.5 V or 0..25 mA (shunt). A channel is requested and read at least 9 ms later, one channel after the other.</p>",
    "<p>La plage \"Bereich [Jumper]\" doit correspondre au cavalier du module : +/- 10 V, 0..10 V, +/- 5 V, 0..5 V, 0..2,5 V ou 0..25 mA (shunt). Un canal est demandé puis lu au plus tôt 9 ms après, un canal après l'autre.</p>"};

// Shared by the three digital entries. It speaks of an output mask and not of relays, so it fits
// the relay modules and the TTL outputs alike. The 11 ms and 16 ms are plain text too.
const char* const kIO[3] = {
    "<p>Die Ausgangsmaske wird zu Beginn jeder Simulation und danach bei jeder Änderung geschrieben; die Eingänge werden höchstens alle 11 ms (USB: 16 ms) abgefragt.</p>",
    "<p>The output mask is written at the start of every run and then whenever it changes; the inputs are polled at most every 11 ms (USB: 16 ms).</p>",
    "<p>Le masque des sorties est écrit au début de chaque simulation puis à chaque changement ; les entrées sont lues au plus toutes les 11 ms (USB : 16 ms).</p>"};

// Holds no data: constructing an object is what registers a help text, so each constant below
// exists for its constructor's side effect, run during static initialization. Removing one that
// looks unused removes that help entry.
struct TVHelp {
  // The table is taken as a reference to an array of exactly three, so one with a language missing
  // does not compile.
  TVHelp(const char* cls, const char* const (&kind)[3], const char* de, const char* en, const char* fr) {
    // Each page is heading and summary, then the paragraph for the kind of module, then the common
    // one. The index must mean the same language in all three sources.
    const std::string t[3] = {std::string(de) + kind[0] + kCommon[0], std::string(en) + kind[1] + kCommon[1],
                              std::string(fr) + kind[2] + kCommon[2]};
    // The strings are local, so these pointers are good only until the constructor returns.
    RegisterHelpText(cls, t[0].c_str(), t[1].c_str(), t[2].c_str());
  }
};

// The first argument is the key the three texts are registered under; the last three must come in
// the order German, English, French.
const TVHelp kVModulAD{"TVModulAD", kAD, "<h2>Kolter VModul A/D (RS232)</h2><p>16 Analogeingänge A0..A15 mit 16 Bit.</p>",
                       "<h2>Kolter VModul A/D (RS232)</h2><p>16 analogue inputs A0..A15 with 16 bits.</p>",
                       "<h2>Kolter VModul A/N (RS232)</h2><p>16 entrées analogiques A0..A15 sur 16 bits.</p>"};
const TVHelp kVModulADUSB{"TVModulADUSB", kAD, "<h2>Kolter VModul A/D-USB</h2><p>16 Analogeingänge A0..A15 mit 16 Bit über USB.</p>",
                          "<h2>Kolter VModul A/D-USB</h2><p>16 analogue inputs A0..A15 with 16 bits over USB.</p>",
                          "<h2>Kolter VModul A/N-USB</h2><p>16 entrées analogiques A0..A15 sur 16 bits par USB.</p>"};
const TVHelp kMiniAD{"TMini_AD", kAD, "<h2>Kolter mini VModul-A/D-USB</h2><p>Ein Analogeingang A mit 16 Bit über USB.</p>",
                     "<h2>Kolter mini VModul-A/D-USB</h2><p>One analogue input A with 16 bits over USB.</p>",
                     "<h2>Kolter mini VModul-A/N-USB</h2><p>Une entrée analogique A sur 16 bits par USB.</p>"};
// From here on the entries take kIO, since these modules switch outputs and read inputs instead of
// measuring.
const TVHelp kVModul{"TVModul", kIO, "<h2>Kolter VModul-I/O (RS232)</h2><p>16 Relais R1..R16 und 16 Optoeingänge I1..I16.</p>",
                     "<h2>Kolter VModul-I/O (RS232)</h2><p>16 relays R1..R16 and 16 opto inputs I1..I16.</p>",
                     "<h2>Kolter VModul-I/O (RS232)</h2><p>16 relais R1..R16 et 16 entrées opto I1..I16.</p>"};
const TVHelp kVModulUSB{"TVModulUSB", kIO, "<h2>Kolter VModul-I/O-USB</h2><p>16 Relais R1..R16 und 16 Optoeingänge I1..I16 über USB.</p>",
                        "<h2>Kolter VModul-I/O-USB</h2><p>16 relays R1..R16 and 16 opto inputs I1..I16 over USB.</p>",
                        "<h2>Kolter VModul-I/O-USB</h2><p>16 relais R1..R16 et 16 entrées opto I1..I16 par USB.</p>"};
const TVHelp kXcom{"TxcomUSB", kIO, "<h2>Kolter USB-PROTO</h2><p>16 TTL-Ausgänge O1..O16 und 16 TTL-Eingänge I1..I16 über USB.</p>",
                   "<h2>Kolter USB-PROTO</h2><p>16 TTL outputs O1..O16 and 16 TTL inputs I1..I16 over USB.</p>",
                   "<h2>Kolter USB-PROTO</h2><p>16 sorties TTL O1..O16 et 16 entrées TTL I1..I16 par USB.</p>"};

}  // namespace
