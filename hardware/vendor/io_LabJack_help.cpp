// What the LabJack interfaces are for, in three languages.
#include "core/HelpText.h"

namespace {

// German closing paragraph shared by all four devices, so its wording has to hold for each of
// them. Umlauts are written as UTF-8 bytes, and the literal is broken by "" wherever the next
// letter is a hex digit: in \xB6""ffnet the f would otherwise be read as part of the escape.
#define KEL_LJ_DE                                                                                                      \
  "<p>\"Adresse\" ist die Local ID des Ger\xC3\xA4ts (siehe LJControlPanel) oder, f\xC3\xBCr Ethernet, seine "        \
  "IP-Adresse: eine Adresse mit Punkt \xC3\xB6""ffnet \xC3\xBC""ber Ethernet, sonst \xC3\xBC""ber USB. Jeder Schritt "     \
  "sammelt die Anfragen aller Pins, f\xC3\xBChrt sie in einem Aufruf aus und verteilt die Ergebnisse. Die Bibliothek "  \
  "\"LabJackUD.dll\" (unter Linux \"liblabjackud.so\") wird nur aus dem Ordner geladen, den "                         \
  "\"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, erscheint beim Start " \
  "und vor dem Einstellungsdialog ein Hinweis, und das Ger\xC3\xA4t bleibt unt\xC3\xA4tig.</p>"
// English counterpart of the German paragraph; a change to the address rule or the library folder
// has to be made in all three languages. Each line but the last ends in a backslash, which must
// stay the very last character or the macro ends there.
#define KEL_LJ_EN                                                                                                     \
  "<p>\"Address\" is the device's local ID (see LJControlPanel) or, for Ethernet, its IP address: an address with " \
  "a dot opens over Ethernet, any other over USB. Every step collects the requests of all pins, executes them in "   \
  "one call and hands out the results. The library \"LabJackUD.dll\" (on Linux \"liblabjackud.so\") is loaded only " \
  "from the folder that \"Settings/Devices.ini\" names in section [Vendor] as <code>Folder=</code>; without it a "  \
  "warning appears at the start and before the settings dialog, and the device stays idle.</p>"
// French counterpart. The break in charg\xC3\xA9""e is needed because e is a hex digit, while
// r\xC3\xA9unit needs none, since u is not one.
#define KEL_LJ_FR                                                                                                     \
  "<p>\"Adresse\" est l'identifiant local de l'appareil (voir LJControlPanel) ou, pour Ethernet, son adresse IP : "  \
  "une adresse avec un point ouvre par Ethernet, toute autre par USB. Chaque pas r\xC3\xA9unit les requ\xC3\xAAtes "  \
  "de toutes les broches, les ex\xC3\xA9""cute en un appel et distribue les r\xC3\xA9sultats. La biblioth\xC3\xA8que " \
  "\"LabJackUD.dll\" (sous Linux \"liblabjackud.so\") n'est charg\xC3\xA9""e que depuis le dossier que "              \
  "\"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code> ; sans elle un avertissement "  \
  "appara\xC3\xAEt au d\xC3\xA9marrage et avant le dialogue des r\xC3\xA9glages, et l'appareil reste inactif.</p>"

// Only the U3 and U6 texts use this paragraph, because their timer lines start at a chosen offset.
// By its rule, offset 4 with two timers and both counters gives FIO4 and FIO5 to the timers, FIO6
// to counter 0 and FIO7 to counter 1.
#define KEL_LJ_TIMERS_DE                                                                                              \
  "<p>Timer und Z\xC3\xA4hler belegen ab dem \"Pin offset\" die FIO/EIO-Leitungen: erst die Timer, dann Z\xC3\xA4hler " \
  "0, dann Z\xC3\xA4hler 1. Diese Leitungen werden w\xC3\xA4hrend des Laufs weder abgefragt noch gelesen und zeigen 0. " \
  "Eine fallende Flanke an |RST0 oder |RST1 setzt den Z\xC3\xA4hler zur\xC3\xBC""ck; eine Taktbasis \"/ Divisor\" "    \
  "schaltet Z\xC3\xA4hler 0 beim Start ab.</p>"
// The order timers, counter 0, counter 1 decides which line a counter gets, so one more timer
// moves both counters up by one. With offset 4 and four timers FIO4 to FIO7 are used up and the
// counters go on to the EIO lines.
#define KEL_LJ_TIMERS_EN                                                                                              \
  "<p>Timers and counters take the FIO/EIO lines from the \"Pin offset\" on: the timers first, then counter 0, "     \
  "then counter 1. These lines are neither requested nor read during the run and show 0. A falling edge at |RST0 "  \
  "or |RST1 resets its counter; a \"/ Divisor\" clock base switches counter 0 off at the start.</p>"
// French counterpart; the names |RST0 and |RST1 keep the spelling of the pins and are not
// translated.
#define KEL_LJ_TIMERS_FR                                                                                              \
  "<p>Les timers et les compteurs occupent les lignes FIO/EIO \xC3\xA0 partir du \"Pin offset\" : d'abord les "       \
  "timers, puis le compteur 0, puis le compteur 1. Ces lignes ne sont ni demand\xC3\xA9""es ni lues pendant "          \
  "l'ex\xC3\xA9""cution et montrent 0. Un front descendant sur |RST0 ou |RST1 remet son compteur \xC3\xA0 z\xC3\xA9ro ; " \
  "une base d'horloge \"/ Divisor\" arr\xC3\xAAte le compteur 0 au d\xC3\xA9marrage.</p>"

// The first argument is the class name, then come the German, English and French texts in that
// order. Neighbouring literals and macros join into one string, so only the commas separate the
// languages; a stray comma would shift the texts. The 0.3 ms repeats TLabJack_U3::kWaitMs and has
// to follow it, with a decimal comma in German and French.
const THelpTextRegistrar kU3{"TLabJack_U3",
"<h2>LabJack U3</h2><p>Die sechzehn FIO- und EIO-Leitungen werden je Pin als Digitaleingang, Digitalausgang oder "
"Analogeingang eingestellt (mit w\xC3\xA4hlbarem negativem Kanal, \"V ref\" oder \"0 - 3.6\"), die vier CIO-Leitungen "
"als Ein- oder Ausgang; dazu zwei DACs, der Summer /BUZ (0..10) und zwei Timer und Z\xC3\xA4hler. Ausg\xC3\xA4nge, DACs "
"und Summer werden nur bei \xC3\x84nderung gesendet; nach jedem Schritt wartet das Ger\xC3\xA4t 0,3 ms.</p>"
KEL_LJ_TIMERS_DE KEL_LJ_DE,
"<h2>LabJack U3</h2><p>Each of the sixteen FIO and EIO lines is set per pin as digital input, digital output or "
"analog input (with a chosen negative channel, \"V ref\" or \"0 - 3.6\"), the four CIO lines as input or output; "
"two DACs, the buzzer /BUZ (0..10) and two timers and counters complete it. Outputs, DACs and the buzzer are sent "
"only when they change; after each step the device waits 0.3 ms.</p>" KEL_LJ_TIMERS_EN KEL_LJ_EN,
"<h2>LabJack U3</h2><p>Chacune des seize lignes FIO et EIO est r\xC3\xA9gl\xC3\xA9""e par broche en entr\xC3\xA9""e "
"num\xC3\xA9rique, sortie num\xC3\xA9rique ou entr\xC3\xA9""e analogique (avec un canal n\xC3\xA9gatif choisi, \"V ref\" "
"ou \"0 - 3.6\"), les quatre lignes CIO en entr\xC3\xA9""e ou sortie ; deux DAC, le buzzer /BUZ (0..10) et deux "
"timers et compteurs compl\xC3\xA8tent l'appareil. Sorties, DAC et buzzer ne sont envoy\xC3\xA9s que s'ils changent ; "
"apr\xC3\xA8s chaque pas l'appareil attend 0,3 ms.</p>" KEL_LJ_TIMERS_FR KEL_LJ_FR};

// The figures repeat the U6 code: 14 inputs without TK, 8 FIO + 8 EIO + 4 CIO = 20 digital lines,
// four timers, and the 5 ms of TLabJack_U6::kWaitMs. Whoever changes a port there has to change
// the numbers in all three languages here.
const THelpTextRegistrar kU6{"TLabJack_U6",
"<h2>LabJack U6</h2><p>14 Analogeing\xC3\xA4nge AIN0..AIN13, einzeln oder differentiell mit dem n\xC3\xA4""chsten Kanal, "
"die Innentemperatur TK in Kelvin, zwei DACs, 20 digitale Leitungen (FIO, EIO, CIO) mit Richtung je Pin und bis "
"zu vier Timer. Ein Timerwert wird nur bei \xC3\x84nderung gesendet; nach jedem Schritt wartet das Ger\xC3\xA4t 5 ms.</p>"
KEL_LJ_TIMERS_DE KEL_LJ_DE,
"<h2>LabJack U6</h2><p>14 analog inputs AIN0..AIN13, single-ended or differential with the next channel, the "
"internal temperature TK in kelvin, two DACs, 20 digital lines (FIO, EIO, CIO) with a direction per pin and up to "
"four timers. A timer value is sent only when it changes; after each step the device waits 5 ms.</p>"
KEL_LJ_TIMERS_EN KEL_LJ_EN,
"<h2>LabJack U6</h2><p>14 entr\xC3\xA9""es analogiques AIN0..AIN13, simples ou diff\xC3\xA9rentielles avec le canal "
"suivant, la temp\xC3\xA9rature interne TK en kelvins, deux DAC, 20 lignes num\xC3\xA9riques (FIO, EIO, CIO) avec une "
"direction par broche et jusqu'\xC3\xA0 quatre timers. Une valeur de timer n'est envoy\xC3\xA9""e que si elle change ; "
"apr\xC3\xA8s chaque pas l'appareil attend 5 ms.</p>" KEL_LJ_TIMERS_FR KEL_LJ_FR};

// A macro because two devices begin with the same text. It closes its own paragraph, so that more
// paragraphs can follow directly.
#define KEL_UE9_DE                                                                                                   \
  "<h2>LabJack UE9</h2><p>14 Analogeing\xC3\xA4nge AI0..AI13 mit Polarit\xC3\xA4t und Bereich je Pin (bipolar: "       \
  "-5..5 V), zwei DACs (nur bei \xC3\x84nderung gesendet) und 23 digitale Leitungen der Ports F, E, C und M, deren "     \
  "Richtung je Pin gew\xC3\xA4hlt wird; digitale Ausg\xC3\xA4nge werden in jedem Schritt geschrieben. Nach jedem Schritt " \
  "wartet das Ger\xC3\xA4t 0,3 ms.</p>"
// Unlike the U3 text, this one has only the DACs sent on change, while digital outputs go out in
// every step; keep that difference when aligning the wording.
#define KEL_UE9_EN                                                                                                   \
  "<h2>LabJack UE9</h2><p>14 analog inputs AI0..AI13 with a polarity and range per pin (bipolar: -5..5 V), two "     \
  "DACs (sent only when they change) and 23 digital lines of ports F, E, C and M whose direction is chosen per "      \
  "pin; digital outputs are written in every step. After each step the device waits 0.3 ms.</p>"
// French counterpart; the break before crites is needed because c is a hex digit.
#define KEL_UE9_FR                                                                                                   \
  "<h2>LabJack UE9</h2><p>14 entr\xC3\xA9""es analogiques AI0..AI13 avec polarit\xC3\xA9 et plage par broche "         \
  "(bipolaire : -5..5 V), deux DAC (envoy\xC3\xA9s seulement s'ils changent) et 23 lignes num\xC3\xA9riques des ports " \
  "F, E, C et M dont la direction se choisit par broche ; les sorties num\xC3\xA9riques sont \xC3\xA9""crites \xC3\xA0 " \
  "chaque pas. Apr\xC3\xA8s chaque pas l'appareil attend 0,3 ms.</p>"

// Each language is the device text followed by the shared paragraph. The timer paragraph is left
// out, since the timers belong to the variant below.
const THelpTextRegistrar kUE9{"TLabJack_UE9", KEL_UE9_DE KEL_LJ_DE, KEL_UE9_EN KEL_LJ_EN, KEL_UE9_FR KEL_LJ_FR};

// Puts a paragraph of its own between the two shared parts, because here the lines start at FIO0
// and no offset is chosen. Two timers take FIO0 and FIO1, the counters then FIO2 and FIO3; with
// six timers the counters end at FIO6 and FIO7.
const THelpTextRegistrar kUE9TC{"TLabJack_UE9_Timer_Counter",
KEL_UE9_DE "<p>Dazu bis zu sechs Timer und zwei Z\xC3\xA4hler auf den ersten FIO-Leitungen: FIO0.. f\xC3\xBCr die Timer, "
"dann Z\xC3\xA4hler 0 und Z\xC3\xA4hler 1; diese Leitungen werden weder abgefragt noch gelesen. Die Ports E, C und M "
"beginnen als Ausg\xC3\xA4nge.</p>" KEL_LJ_DE,
KEL_UE9_EN "<p>It adds up to six timers and two counters on the first FIO lines: FIO0.. for the timers, then counter "
"0 and counter 1; these lines are neither requested nor read. Ports E, C and M start as outputs.</p>" KEL_LJ_EN,
KEL_UE9_FR "<p>S'y ajoutent jusqu'\xC3\xA0 six timers et deux compteurs sur les premi\xC3\xA8res lignes FIO : FIO0.. "
"pour les timers, puis le compteur 0 et le compteur 1 ; ces lignes ne sont ni demand\xC3\xA9""es ni lues. Les ports "
"E, C et M commencent en sorties.</p>" KEL_LJ_FR};

}  // namespace
