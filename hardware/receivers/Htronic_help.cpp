// What the H-TRONIC modules are for, in three languages.
#include "core/HelpText.h"

namespace {

// Three of the four modules below share this paragraph. The backslash must remain the last
// character of its line, or the macro ends there empty. The line break inside the text is written
// as \n because these are ordinary literals, not raw ones.
#define KEL_HTRONIC_COMMON_DE \
  "<p>Geht eine Antwort fünf Sekunden lang nicht ein, schließt das Bauteil die Schnittstelle, öffnet sie nach einer kurzen Pause wieder und fragt erneut; ein abgezogenes Modul wird so alle fünf Sekunden gefragt, bis es wieder antwortet. Die Schaltung läuft dabei weiter.</p>\n<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>"
// The five seconds are counted per unanswered request, so an unplugged module leads to a repeated
// cycle of close, pause, open and ask. This recovery needs no restart of the circuit, which is the
// point a user should take from it.
#define KEL_HTRONIC_COMMON_EN \
  "<p>When an answer does not come for five seconds, the component closes the port, opens it again after a short pause and asks once more; an unplugged module is thus asked every five seconds until it answers again. The circuit goes on running meanwhile.</p>\n<p>Example project: Receivers_and_modules.prj.</p>"
// Like the other two, this macro is undefined at the end of the file, so the three names cannot
// clash if the file is ever compiled together with others.
#define KEL_HTRONIC_COMMON_FR \
  "<p>Si une réponse n'arrive pas pendant cinq secondes, le composant ferme le port, le rouvre après une courte pause et redemande ; un module débranché est ainsi interrogé toutes les cinq secondes jusqu'à ce qu'il réponde de nouveau. Le circuit continue de tourner pendant ce temps.</p>\n<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>"

// The range 0..4.095 V in steps of 1 mV means raw numbers 0..4095, which is 12 bits; 2500 stands
// for 2.5 V. With a single request under way at a time, an answer can be matched to its question
// without a number in it.
const THelpTextRegistrar kTHTronic_BT_Modul{"THTronic_BT_Modul",
"<h2>H-TRONIC Bluetooth</h2>\n<p>Das Bluetooth-Modul von H-TRONIC an einer (virtuellen) COM-Schnittstelle (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit): acht Analogeingänge AIN0..AIN7 (0..4,095 V in Schritten von 1 mV) und acht Digitalausgänge DO0..DO7. Die Eingänge werden fortlaufend abgefragt; die Ausgänge werden nur gesendet, wenn sich einer geändert hat. Es ist immer nur eine Anfrage unterwegs.</p>\n" KEL_HTRONIC_COMMON_DE,
"<h2>H-TRONIC Bluetooth</h2>\n<p>The H-TRONIC Bluetooth module on a (virtual) COM port (9600 baud, 8 data bits, no parity, 1 stop bit): eight analog inputs AIN0..AIN7 (0..4.095 V in steps of 1 mV) and eight digital outputs DO0..DO7. The inputs are polled all the time; the outputs are sent only when one of them changed. Only one request is on its way at a time.</p>\n" KEL_HTRONIC_COMMON_EN,
"<h2>H-TRONIC Bluetooth</h2>\n<p>Le module Bluetooth de H-TRONIC sur un port COM (virtuel) (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt) : huit entrées analogiques AIN0..AIN7 (0..4,095 V par pas de 1 mV) et huit sorties digitales DO0..DO7. Les entrées sont interrogées sans cesse ; les sorties ne sont envoyées que lorsque l'une d'elles a changé. Une seule demande est en route à la fois.</p>\n" KEL_HTRONIC_COMMON_FR};

// Two timers must be kept apart: the module's watchdog acts after three seconds, the component's
// recovery after five. When the link breaks, the outputs are thus already reset before the
// component reopens the port. The setting is sent at the start in both cases, on or off, so a
// watchdog left on by an earlier run does not survive.
const THelpTextRegistrar kTHTronic_HB628{"THTronic_HB628",
"<h2>H-TRONIC HB628</h2>\n<p>Wie das Bluetooth-Modul (acht Analogeingänge, acht Digitalausgänge), dazu ein Watchdog: Ist im Eigenschaften-Dialog \"Watchdog [3s]\" angekreuzt, schaltet das Bauteil beim Start den Watchdog des Moduls ein, sonst aus; das Modul setzt seine Ausgänge dann selbst zurück, wenn es drei Sekunden lang nichts hört.</p>\n" KEL_HTRONIC_COMMON_DE,
"<h2>H-TRONIC HB628</h2>\n<p>Like the Bluetooth module (eight analog inputs, eight digital outputs), with a watchdog: when \"Watchdog [3s]\" is ticked in the options dialog, the component switches the module's watchdog on at the start, else off; the module then resets its outputs itself when it hears nothing for three seconds.</p>\n" KEL_HTRONIC_COMMON_EN,
"<h2>H-TRONIC HB628</h2>\n<p>Comme le module Bluetooth (huit entrées analogiques, huit sorties digitales), avec un chien de garde : si \"Watchdog [3s]\" est coché dans le dialogue des propriétés, le composant active au démarrage le chien de garde du module, sinon il le désactive ; le module remet alors ses sorties à zéro lui-même s'il n'entend rien pendant trois secondes.</p>\n" KEL_HTRONIC_COMMON_FR};

// The measuring range is spelled out again instead of pointing to the Bluetooth module, because
// that module's text also promises digital outputs, which this one lacks.
const THelpTextRegistrar kTHTronic_HB627{"THTronic_HB627",
"<h2>H-TRONIC HB627</h2>\n<p>Das Bluetooth-Modul HB627 mit acht Analogeingängen AIN0..AIN7 (0..4,095 V in Schritten von 1 mV) und ohne Digitalausgänge, an einer (virtuellen) COM-Schnittstelle (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Die Eingänge werden fortlaufend abgefragt.</p>\n" KEL_HTRONIC_COMMON_DE,
"<h2>H-TRONIC HB627</h2>\n<p>The Bluetooth module HB627 with eight analog inputs AIN0..AIN7 (0..4.095 V in steps of 1 mV) and no digital outputs, on a (virtual) COM port (9600 baud, 8 data bits, no parity, 1 stop bit). The inputs are polled all the time.</p>\n" KEL_HTRONIC_COMMON_EN,
"<h2>H-TRONIC HB627</h2>\n<p>Le module Bluetooth HB627 avec huit entrées analogiques AIN0..AIN7 (0..4,095 V par pas de 1 mV) et sans sorties digitales, sur un port COM (virtuel) (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Les entrées sont interrogées sans cesse.</p>\n" KEL_HTRONIC_COMMON_FR};

// The shared paragraph is left out on purpose of content: here a missing answer leads to a new
// request, with no closing and reopening of the port described. Ten bits give 1024 levels over
// 2.047 V, so one step is about 2 mV, twice as coarse as on the Bluetooth modules.
const THelpTextRegistrar kTHTronic_USB_Modul{"THTronic_USB_Modul",
R"(<h2>H-TRONIC USB</h2>
<p>Das USB-Modul von H-TRONIC mit acht Analogeingängen IN0..IN7 (0..2,047 V, 10 Bit) an einer virtuellen COM-Schnittstelle (115200 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Die Eingänge werden fortlaufend abgefragt; bleibt eine Antwort fünf Sekunden lang aus, fragt das Bauteil erneut. Bis dahin behalten die Ausgänge ihre letzten Werte, und die Schaltung läuft weiter.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>H-TRONIC USB</h2>
<p>The H-TRONIC USB module with eight analog inputs IN0..IN7 (0..2.047 V, 10 bits) on a virtual COM port (115200 baud, 8 data bits, no parity, 1 stop bit). The inputs are polled all the time; when an answer stays away for five seconds, the component asks again. Until then the outputs keep their last values, and the circuit goes on running.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>H-TRONIC USB</h2>
<p>Le module USB de H-TRONIC avec huit entrées analogiques IN0..IN7 (0..2,047 V, 10 bits) sur un port COM virtuel (115200 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Les entrées sont interrogées sans cesse ; si une réponse se fait attendre cinq secondes, le composant redemande. Jusque-là, les sorties gardent leurs dernières valeurs et le circuit continue de tourner.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

#undef KEL_HTRONIC_COMMON_DE
#undef KEL_HTRONIC_COMMON_EN
#undef KEL_HTRONIC_COMMON_FR

}  // namespace
