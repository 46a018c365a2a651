// What the Data Translation Open Layers components are for, in three languages.
#include "core/HelpText.h"

namespace {

// The closing paragraph of the five German texts. It is a macro because the compiler joins
// adjacent string literals only, not constants. The escapes are UTF-8 bytes. A literal is closed
// and reopened where a letter from a to f follows an escape, as in \xC3\xB6""ffnet: a hex escape
// takes in all hex digits after it and would swallow the f.
#define KEL_OL_DE                                                                                                    \
  "<p>\"Ger\xC3\xA4t\" w\xC3\xA4hlt die Karte unter denen, die die Bibliothek meldet; das Projekt merkt sich ihren "    \
  "Namen. \"Subsystem #\" ist die Elementnummer des Subsystems. Die Karte wird beim Start ge\xC3\xB6""ffnet und beim "  \
  "Stopp freigegeben; fehlt sie oder gew\xC3\xA4hrt sie das Subsystem nicht, bleibt die Komponente ohne Meldung "       \
  "unt\xC3\xA4tig. Die Bibliothek \"Oldaapi32.dll\" (unter Linux \"liboldaapi32.so\") wird nur aus dem Ordner geladen, " \
  "den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, erscheint beim "    \
  "Start und vor dem Einstellungsdialog ein Hinweis.</p>"
// The text rests on io_DT_OpenLayer.cpp: DriverLoaded runs in SimStart and in ShowKonfigDialog,
// hence the two warnings, and a handle of 0 leaves Ready() false without a report. A change there
// has to reach all three languages.
#define KEL_OL_EN                                                                                                    \
  "<p>\"Device\" chooses the board among those the library reports; the project remembers its name. \"Subsystem #\" " \
  "is the subsystem's element number. The board is opened at the start and released at the stop; when it is absent " \
  "or does not grant the subsystem, the component stays idle without a message. The library \"Oldaapi32.dll\" (on "  \
  "Linux \"liboldaapi32.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in section [Vendor] " \
  "as <code>Folder=</code>; without it a warning appears at the start and before the settings dialog.</p>"
// The letter e is a hex digit as well, so French words with an e after an accented letter are
// split in the same way.
#define KEL_OL_FR                                                                                                    \
  "<p>\"Appareil\" choisit la carte parmi celles que la biblioth\xC3\xA8que signale ; le projet retient son nom. "     \
  "\"Subsystem #\" est le num\xC3\xA9ro d'\xC3\xA9l\xC3\xA9ment du sous-syst\xC3\xA8me. La carte est ouverte au "      \
  "d\xC3\xA9marrage et lib\xC3\xA9r\xC3\xA9""e \xC3\xA0 l'arr\xC3\xAAt ; si elle manque ou refuse le sous-syst\xC3\xA8me, " \
  "le composant reste inactif sans message. La biblioth\xC3\xA8que \"Oldaapi32.dll\" (sous Linux \"liboldaapi32.so\") " \
  "n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" indique dans la section [Vendor] par "     \
  "<code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt au d\xC3\xA9marrage et avant le dialogue.</p>"

// The arguments are the class name, then the German, English and French text. A constant kDIN also
// exists in io_DT_OpenLayer.cpp; both stand in unnamed namespaces, which keeps them apart only
// while the two files are compiled as separate units. The figures come from the code: 16 from the
// channel row and maxChannels_, the ports from PortNames, 1 ms from kWaitMs.
const THelpTextRegistrar kDIN{"TOpenLayer_DIN",
"<h2>Open Layers Digital IN</h2><p>Liest in jedem Schritt einen digitalen Port (\"Port A\" .. \"Port F\") mit 1 bis "
"16 Kan\xC3\xA4len DI0, DI1, ... und wartet danach 1 ms.</p>" KEL_OL_DE,
"<h2>Open Layers Digital IN</h2><p>Reads one digital port (\"Port A\" .. \"Port F\") with 1 to 16 channels DI0, "
"DI1, ... in every step and then waits 1 ms.</p>" KEL_OL_EN,
"<h2>Open Layers Digital IN</h2><p>Lit \xC3\xA0 chaque pas un port num\xC3\xA9rique (\"Port A\" .. \"Port F\") de 1 "
"\xC3\xA0 16 canaux DI0, DI1, ... puis attend 1 ms.</p>" KEL_OL_FR};

// The port names are not repeated here, though the dialog offers the same Port row as for the
// input, since TOpenLayer_DOUT::AddRows calls that of TOpenLayer_DIN.
const THelpTextRegistrar kDOUT{"TOpenLayer_DOUT",
"<h2>Open Layers Digital OUT</h2><p>Schreibt einen digitalen Port mit 1 bis 16 Kan\xC3\xA4len DO0, DO1, ... einmal "
"beim Start und danach nur bei \xC3\x84nderung.</p>" KEL_OL_DE,
"<h2>Open Layers Digital OUT</h2><p>Writes one digital port with 1 to 16 channels DO0, DO1, ... once at the start "
"and then only when it changes.</p>" KEL_OL_EN,
"<h2>Open Layers Digital OUT</h2><p>\xC3\x89""crit un port num\xC3\xA9rique de 1 \xC3\xA0 16 canaux DO0, DO1, ... une "
"fois au d\xC3\xA9marrage puis seulement quand il change.</p>" KEL_OL_FR};

// FRQ, PW and CNT are the pin names given in TOpenLayer_CT's constructor and have to change in
// both places. No channel range is quoted, since the counter offers no channel row.
const THelpTextRegistrar kCT{"TOpenLayer_CT",
"<h2>Open Layers Counter/Timer</h2><p>Z\xC3\xA4hler/Zeitgeber mit Modus, Taktquelle, Torart, Kaskade, Pulsart und "
"Flanken. FRQ (Frequenz in Hz) und PW (Pulsbreite in %) werden bei \xC3\x84nderung gesetzt; CNT zeigt die gez\xC3\xA4hlten "
"Ereignisse.</p>" KEL_OL_DE,
"<h2>Open Layers Counter/Timer</h2><p>Counter/timer with mode, clock source, gate type, cascade, pulse type and "
"edges. FRQ (frequency in Hz) and PW (pulse width in %) are set when they change; CNT shows the events "
"counted.</p>" KEL_OL_EN,
"<h2>Open Layers Counter/Timer</h2><p>Compteur/temporisateur avec mode, source d'horloge, type de porte, cascade, "
"type d'impulsion et fronts. FRQ (fr\xC3\xA9quence en Hz) et PW (largeur d'impulsion en %) sont r\xC3\xA9gl\xC3\xA9s "
"quand ils changent ; CNT montre les \xC3\xA9v\xC3\xA9nements compt\xC3\xA9s.</p>" KEL_OL_FR};

// Stands before KEL_OL_DE in the two analog texts. Each macro holds whole paragraphs, so they can
// be joined without a separator.
#define KEL_OL_ANALOG_DE                                                                                            \
  "<p>Jeder Kanal hat seinen Bereich und seine Verst\xC3\xA4rkung (\xC3\x84ndern-Knopf des Pin-Dialogs); beim Start " \
  "werden die Bereiche der Karte gegeben und zur\xC3\xBC""ckgelesen, so dass die Pins die wirklich benutzten Bereiche " \
  "zeigen. Die Umrechnung folgt der Aufl\xC3\xB6sung der Karte (1 bis 32 Bit; eine andere Angabe wird einmal gemeldet " \
  "und das Subsystem bleibt unt\xC3\xA4tig).</p>"
// The 1 to 32 bits match the check in TOpenLayerAnalog::SetUpSubsystem. This report differs from
// the silence described in KEL_OL_EN: a refused subsystem stays quiet, while a resolution of 0 or
// 40 is reported during set-up, which a run goes through once.
#define KEL_OL_ANALOG_EN                                                                                             \
  "<p>Every channel has its range and gain (change button of the pin dialog); at the start the ranges are given to " \
  "the board and read back, so that the pins show the ranges really used. Conversion follows the board's "           \
  "resolution (1 to 32 bits; any other value is reported once and the subsystem stays idle).</p>"
#define KEL_OL_ANALOG_FR                                                                                             \
  "<p>Chaque canal a sa plage et son gain (bouton de modification du dialogue des broches) ; au d\xC3\xA9marrage les " \
  "plages sont donn\xC3\xA9""es \xC3\xA0 la carte puis relues, et les broches montrent les plages r\xC3\xA9""ellement " \
  "utilis\xC3\xA9""es. La conversion suit la r\xC3\xA9solution de la carte (1 \xC3\xA0 32 bits ; toute autre valeur "   \
  "est signal\xC3\xA9""e une fois et le sous-syst\xC3\xA8me reste inactif).</p>"

// The waits add up: 8 channels mean eight waits of 1 ms in a step. The mode covers the whole
// subsystem because it is read from the first pin's Option1 and given to the library once, not per
// channel.
const THelpTextRegistrar kAD{"TOpenLayer_AD",
"<h2>Open Layers Analog IN</h2><p>Liest in jedem Schritt jeden Kanal AI0, AI1, ... (1 bis 32), mit 1 ms Wartezeit "
"nach jedem. \"Modus\" (single ended / differential) gilt f\xC3\xBCr das ganze Subsystem.</p>" KEL_OL_ANALOG_DE KEL_OL_DE,
"<h2>Open Layers Analog IN</h2><p>Reads every channel AI0, AI1, ... (1 to 32) in every step, with a 1 ms wait after "
"each. \"Mode\" (single ended / differential) applies to the whole subsystem.</p>" KEL_OL_ANALOG_EN KEL_OL_EN,
"<h2>Open Layers Analog IN</h2><p>Lit \xC3\xA0 chaque pas chaque canal AI0, AI1, ... (1 \xC3\xA0 32), avec une attente "
"de 1 ms apr\xC3\xA8s chacun. \"Mode\" (single ended / differential) vaut pour tout le sous-syst\xC3\xA8me.</p>"
KEL_OL_ANALOG_FR KEL_OL_FR};

// With gain 2, a pin at 8 V is converted as 4 V; MachEsJetzt divides only the value it hands to
// ToRaw, so the pin still shows 8.
const THelpTextRegistrar kDA{"TOpenLayer_DA",
"<h2>Open Layers Analog OUT</h2><p>Gibt die Werte der Kan\xC3\xA4le AO0, AO1, ... bei \xC3\x84nderung aus; der Wert "
"wird durch die Verst\xC3\xA4rkung geteilt umgerechnet, der Pin zeigt weiter den eigenen Wert.</p>" KEL_OL_ANALOG_DE
KEL_OL_DE,
"<h2>Open Layers Analog OUT</h2><p>Puts the values of channels AO0, AO1, ... out when they change; the value is "
"divided by the gain for the conversion, the pin keeps showing its own value.</p>" KEL_OL_ANALOG_EN KEL_OL_EN,
"<h2>Open Layers Analog OUT</h2><p>Sort les valeurs des canaux AO0, AO1, ... quand elles changent ; la valeur est "
"divis\xC3\xA9""e par le gain pour la conversion, la broche montre toujours sa propre valeur.</p>" KEL_OL_ANALOG_FR
KEL_OL_FR};

}  // namespace
