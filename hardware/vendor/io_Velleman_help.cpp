// What the Velleman K8055, K8061 and K8000 boards are for, in three languages.
#include "core/HelpText.h"

namespace {

// The escapes are UTF-8 bytes, and a literal is broken wherever the next letter is itself a hex
// digit. In \xC3\xBC""brige the b would otherwise be read as part of the escape, as \xBCb. The
// pieces are joined only after the escapes are converted, so the reader sees one word.
#define KEL_VLIB_DE(dll, so)                                                                                     \
  "<p>Die Bibliothek des Herstellers (\"" dll "\", unter Linux \"" so "\") wird nur aus dem Ordner geladen, den " \
  "\"Settings/Devices.ini\" Ihres Einstellungsordners im Abschnitt [Vendor] unter <code>Folder=</code> nennt, nie " \
  "aus dem Projektordner oder dem Arbeitsordner. Fehlt sie, bleibt die Karte ohne Meldung unt\xC3\xA4tig; fehlt ihr " \
  "eine Funktion, nennt ein Hinweis beim Start diese Funktion. Die \xC3\xBC""brige Schaltung l\xC3\xA4uft weiter.</p>"
// Both parameters must be string literals, because the preprocessor only places them next to the
// other pieces and the compiler joins them. With "K8D.dll" and "libk8d.so" the sentence names both
// files in one bracket. The folder, section and key wording stands in all three language macros,
// so a change to where libraries are found has to be made in each.
#define KEL_VLIB_EN(dll, so)                                                                                       \
  "<p>The maker's library (\"" dll "\", on Linux \"" so "\") is loaded only from the folder that "                \
  "\"Settings/Devices.ini\" of your settings folder names in section [Vendor] as <code>Folder=</code>, never from " \
  "the project folder or the working folder. Without it the board stays idle without a message; when it lacks a " \
  "function, a warning at the start names it. The rest of the circuit runs on.</p>"
// Expands to a complete paragraph with its own opening and closing tags, so it has to follow a
// closed paragraph and cannot stand inside one. French needs the broken literals most often, since
// an accented e is frequently followed by a plain e, which is a hex digit.
#define KEL_VLIB_FR(dll, so)                                                                                          \
  "<p>La biblioth\xC3\xA8que du fabricant (\"" dll "\", sous Linux \"" so "\") n'est charg\xC3\xA9""e que depuis le " \
  "dossier que \"Settings/Devices.ini\" de votre dossier de r\xC3\xA9glages indique dans la section [Vendor] par "    \
  "<code>Folder=</code>, jamais depuis le dossier du projet ou le dossier de travail. Sans elle la carte reste "      \
  "inactive sans message ; s'il lui manque une fonction, un avertissement la nomme au d\xC3\xA9marrage. Le reste du " \
  "circuit continue.</p>"

// The key is the class name, followed by the German, English and French texts as separate
// arguments. Only the commas divide the languages: each library macro follows its text without a
// comma and so continues it, while a comma there would pass an extra argument. The 10 ms pause
// repeats TK8055::kWaitMs by hand, so the two must be changed together.
const THelpTextRegistrar kTK8055{"TK8055",
"<h2>Velleman K8055</h2><p>USB-Experimentierkarte: Analogeing\xC3\xA4nge AI1, AI2 (0..5 V), Digitaleing\xC3\xA4nge DI1..DI5, "
"Analogausg\xC3\xA4nge AO1, AO2, Digitalausg\xC3\xA4nge DO1..DO8 und die Z\xC3\xA4hler C1, C2. F\xC3\xA4llt /RC1 oder /RC2 auf "
"low, wird der Z\xC3\xA4hler einmal zur\xC3\xBC""ckgesetzt. Jeder Schritt liest alle Eing\xC3\xA4nge und schreibt ge\xC3\xA4nderte "
"Ausg\xC3\xA4nge, je mit 10 ms Pause, in der die Schaltung weiterl\xC3\xA4uft. \"Adresse\" ist die Kartenadresse 0..3 "
"(Steckbr\xC3\xBC""cken SK5, SK6).</p>" KEL_VLIB_DE("K8055D.dll", "libk8055d.so"),
"<h2>Velleman K8055</h2><p>USB experiment board: analogue inputs AI1, AI2 (0..5 V), digital inputs DI1..DI5, "
"analogue outputs AO1, AO2, digital outputs DO1..DO8 and the counters C1, C2. When /RC1 or /RC2 falls low, its "
"counter is reset once. Every step reads all inputs and writes the outputs that changed, each with a 10 ms pause "
"during which the circuit runs on. \"Address\" is the card address 0..3 (jumpers SK5, SK6).</p>"
KEL_VLIB_EN("K8055D.dll", "libk8055d.so"),
"<h2>Velleman K8055</h2><p>Carte d'exp\xC3\xA9rimentation USB : entr\xC3\xA9""es analogiques AI1, AI2 (0..5 V), entr\xC3\xA9""es "
"digitales DI1..DI5, sorties analogiques AO1, AO2, sorties digitales DO1..DO8 et les compteurs C1, C2. Quand /RC1 ou "
"/RC2 passe au niveau bas, son compteur est remis \xC3\xA0 z\xC3\xA9ro une fois. Chaque pas lit toutes les entr\xC3\xA9""es et "
"\xC3\xA9""crit les sorties modifi\xC3\xA9""es, chaque fois avec une pause de 10 ms pendant laquelle le circuit continue. "
"\"Adresse\" est l'adresse de la carte 0..3.</p>" KEL_VLIB_FR("K8055D.dll", "libk8055d.so")};

// Nothing calls this object by name; its constructor does the work when the namespace-scope
// objects are initialized. The stated widths give the ranges a user can expect: 10 bits are 1024
// codes over 0..10 V, about 9.8 mV each, and 8 bits are the values 0 to 255.
const THelpTextRegistrar kTK8061{"TK8061",
"<h2>Velleman K8061</h2><p>USB-Karte mit acht Analogeing\xC3\xA4ngen AI1..AI8 (0..10 V, 10 Bit), acht Digitaleing\xC3\xA4ngen, "
"acht Analogausg\xC3\xA4ngen AO1..AO8 (8 Bit), acht Digitalausg\xC3\xA4ngen und dem PWM-Ausgang (0..100 %). \xC3\x84ndert sich "
"ein Analogausgang, werden alle acht geschrieben. \"Adresse\" ist die Kartenadresse 0..7. Die Bibliothek wird bei "
"jedem Stopp freigegeben und beim n\xC3\xA4""chsten Start neu geladen.</p>" KEL_VLIB_DE("K8061.dll", "libk8061.so"),
"<h2>Velleman K8061</h2><p>USB board with eight analogue inputs AI1..AI8 (0..10 V, 10 bits), eight digital inputs, "
"eight analogue outputs AO1..AO8 (8 bits), eight digital outputs and the PWM output (0..100 %). When one analogue "
"output changes, all eight are written. \"Address\" is the card address 0..7. The library is freed at every stop "
"and loaded again at the next start.</p>" KEL_VLIB_EN("K8061.dll", "libk8061.so"),
"<h2>Velleman K8061</h2><p>Carte USB avec huit entr\xC3\xA9""es analogiques AI1..AI8 (0..10 V, 10 bits), huit entr\xC3\xA9""es "
"digitales, huit sorties analogiques AO1..AO8 (8 bits), huit sorties digitales et la sortie PWM (0..100 %). Quand une "
"sortie analogique change, les huit sont \xC3\xA9""crites. \"Adresse\" est l'adresse de la carte 0..7. La biblioth\xC3\xA8que "
"est lib\xC3\xA9r\xC3\xA9""e \xC3\xA0 chaque arr\xC3\xAAt et recharg\xC3\xA9""e au d\xC3\xA9marrage suivant.</p>"
KEL_VLIB_FR("K8061.dll", "libk8061.so")};

// Holds what is true of both K8000 drivers, so TK8000 and TK8000N put it between their heading and
// their own paragraph on addressing. It takes no parameters and must stay free of anything that
// differs between the two, such as how the port is chosen.
#define KEL_K8000_DE                                                                                                  \
  "<p>Karte am Druckeranschluss: 16 digitale Leitungen IO1..IO16, vier Analogeing\xC3\xA4nge AD1..AD4, acht "         \
  "Analogausg\xC3\xA4nge DAC1..DAC8 (6 Bit) und DA1 (8 Bit). Die Karte wird h\xC3\xB6""chstens alle 500 ms bedient; "  \
  "Ausg\xC3\xA4nge werden nur bei \xC3\x84nderung geschrieben. Die vier Adressen des Druckeranschlusses m\xC3\xBCssen " \
  "in /etc/kelvanto/ports.ini freigegeben sein, sonst bleibt die Karte mit einer Meldung unt\xC3\xA4tig.</p>"
// The figures repeat the header: 500 ms is TK8000Base::kPollMs, and the eight DAC outputs plus DA1
// make the nine values kept in TK8000_AOutPort::Last. Six bits give 0 to 63, eight bits 0 to 255.
#define KEL_K8000_EN                                                                                               \
  "<p>Card on a printer port: 16 digital lines IO1..IO16, four analogue inputs AD1..AD4, eight analogue outputs " \
  "DAC1..DAC8 (6 bits) and DA1 (8 bits). The card is served at most every 500 ms; outputs are written only when " \
  "they change. The printer port's four addresses must be permitted in /etc/kelvanto/ports.ini, otherwise the "   \
  "card stays idle with one message.</p>"
// Must state the same limits and the same ports.ini path as the German and English versions, since
// each user sees the text of one language.
#define KEL_K8000_FR                                                                                                   \
  "<p>Carte sur un port imprimante : 16 lignes digitales IO1..IO16, quatre entr\xC3\xA9""es analogiques AD1..AD4, "    \
  "huit sorties analogiques DAC1..DAC8 (6 bits) et DA1 (8 bits). La carte est servie au plus toutes les 500 ms ; les " \
  "sorties ne sont \xC3\xA9""crites que si elles changent. Les quatre adresses du port doivent \xC3\xAAtre permises "   \
  "dans /etc/kelvanto/ports.ini, sinon la carte reste inactive avec un message.</p>"

// This driver keeps the card number inside the base address, where TK8000::Card takes it from bits
// 4 to 7: a base address of hex 20 gives card 2. The user therefore picks an LPT number and a card
// here and never types an address. The hex values are shown only to tell the ports apart.
const THelpTextRegistrar kTK8000{"TK8000",
"<h2>Velleman K8000</h2>" KEL_K8000_DE "<p>\"Port [LPT]\" w\xC3\xA4hlt LPT 1 ($378), LPT 2 ($278) oder LPT 3 ($3BC), "
"\"Karte\" die Kartennummer 0..3.</p>" KEL_VLIB_DE("K8D.dll", "libk8d.so"),
"<h2>Velleman K8000</h2>" KEL_K8000_EN "<p>\"Port [LPT]\" chooses LPT 1 ($378), LPT 2 ($278) or LPT 3 ($3BC), "
"\"Card\" the card number 0..3.</p>" KEL_VLIB_EN("K8D.dll", "libk8d.so"),
"<h2>Velleman K8000</h2>" KEL_K8000_FR "<p>\"Port [LPT]\" choisit LPT 1 ($378), LPT 2 ($278) ou LPT 3 ($3BC), "
"\"Carte\" le num\xC3\xA9ro de la carte 0..3.</p>" KEL_VLIB_FR("K8D.dll", "libk8d.so")};

// Here the whole BaseAddress is the printer port's address, as TK8000N::PrinterPort returns it
// unchanged, which leaves no bits for a card number. That is why the card is kept as an option of
// the first digital input pin, and why the text tells the user that it is stored with the pins.
const THelpTextRegistrar kTK8000N{"TK8000N",
"<h2>Velleman K8000 (Adresse)</h2>" KEL_K8000_DE "<p>\"Adresse [hex]\" ist die E/A-Adresse des Druckeranschlusses "
"(etwa 378), \"Karte\" die Kartennummer 0..3; sie wird mit den Pins im Projekt gespeichert.</p>"
KEL_VLIB_DE("K8D.dll", "libk8d.so"),
"<h2>Velleman K8000 (address)</h2>" KEL_K8000_EN "<p>\"Address [hex]\" is the printer port's I/O address (such as "
"378), \"Card\" the card number 0..3; it is stored in the project with the pins.</p>" KEL_VLIB_EN("K8D.dll", "libk8d.so"),
"<h2>Velleman K8000 (adresse)</h2>" KEL_K8000_FR "<p>\"Adresse [hex]\" est l'adresse d'E/S du port imprimante "
"(par exemple 378), \"Carte\" le num\xC3\xA9ro de la carte 0..3 ; il est enregistr\xC3\xA9 dans le projet avec les "
"broches.</p>" KEL_VLIB_FR("K8D.dll", "libk8d.so")};

}  // namespace
