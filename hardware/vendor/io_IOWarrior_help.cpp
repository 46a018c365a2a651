// What the IO-Warrior interfaces are for, in three languages.
#include "core/HelpText.h"

namespace {

// The three paragraphs are macros because adjacent string literals are joined at compile time,
// which lets both help texts below append the same wording; a string variable could not be joined
// that way. Every line but the last needs its trailing backslash. The 10 ms is TWarrior::kWaitMs,
// used by both classes, and has to be changed in all three languages together.
#define KEL_IOW_DE                                                                                                 \
  "<p>\"Ger\xC3\xA4t\" w\xC3\xA4hlt das IO-Warrior unter den angeschlossenen (\"Kein\": keines). Jeder Schritt "   \
  "schreibt die Schreib-Ports, liest die Lese-Ports und wartet 10 ms, w\xC3\xA4hrend die Schaltung weiterl\xC3\xA4uft; " \
  "liefert das Lesen nichts, behalten die Lese-Ports ihre Werte. Die Bibliothek \"iowkit.dll\" (unter Linux "        \
  "\"libiowkit.so\") wird nur aus dem Ordner geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter "     \
  "<code>Folder=</code> nennt; fehlt sie, erscheint beim Start ein Hinweis.</p>"
// Entry 0 of the device list, quoted here as "None", is built from the key "Kein" through
// Translate.
#define KEL_IOW_EN                                                                                                  \
  "<p>\"Device\" chooses the IO-Warrior among those connected (\"None\": none). Every step writes the write ports, " \
  "reads the read ports and waits 10 ms while the circuit runs on; when a read delivers nothing, the read ports "   \
  "keep their values. The library \"iowkit.dll\" (on Linux \"libiowkit.so\") is loaded only from the folder that "  \
  "\"Settings/Devices.ini\" names in section [Vendor] as <code>Folder=</code>; without it a warning appears at "     \
  "the start.</p>"
// The literal is split after an escape wherever a hex digit follows, as in "\xC3\xA9""crit", since
// the c would otherwise be read as part of the escape.
#define KEL_IOW_FR                                                                                                     \
  "<p>\"Appareil\" choisit l'IO-Warrior parmi ceux qui sont branch\xC3\xA9s (\"Aucun\" : aucun). Chaque pas \xC3\xA9""crit " \
  "les ports d'\xC3\xA9""criture, lit les ports de lecture et attend 10 ms pendant que le circuit continue ; si la "     \
  "lecture ne livre rien, les ports de lecture gardent leurs valeurs. La biblioth\xC3\xA8que \"iowkit.dll\" (sous Linux " \
  "\"libiowkit.so\") n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" indique dans la section " \
  "[Vendor] par <code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt au d\xC3\xA9marrage.</p>"

// The statement that outputs go out once after the start rests on FirstWrite, and the two ports of
// the 24 on the two data bytes OutputReport takes for its product. Each language's text ends with
// the macro of the same language.
const THelpTextRegistrar kTWarrior{"TWarrior",
"<h2>IO-Warrior 24/40</h2><p>Vier 8-Bit-Ports, je als Schreib-Port W0.0..W3.7 und Lese-Port R0.0..R3.7. Das "
"IO-Warrior 40 nutzt alle vier, das 24 die Ports 0 und 1. Ausg\xC3\xA4nge werden nur bei \xC3\x84nderung geschrieben, "
"nach dem Start immer einmal.</p>" KEL_IOW_DE,
"<h2>IO-Warrior 24/40</h2><p>Four 8-bit ports, each as write port W0.0..W3.7 and read port R0.0..R3.7. The "
"IO-Warrior 40 uses all four, the 24 ports 0 and 1. Outputs are written only when they change, and always once "
"after the start.</p>" KEL_IOW_EN,
"<h2>IO-Warrior 24/40</h2><p>Quatre ports de 8 bits, chacun comme port d'\xC3\xA9""criture W0.0..W3.7 et port de lecture "
"R0.0..R3.7. L'IO-Warrior 40 utilise les quatre, le 24 les ports 0 et 1. Les sorties ne sont \xC3\xA9""crites que si "
"elles changent, et toujours une fois apr\xC3\xA8s le d\xC3\xA9marrage.</p>" KEL_IOW_FR};

// Ports 0 to 6 are the base class's four plus the three that TWarrior56 adds. Unlike the 24/40,
// its step compares nothing before writing, hence the different sentence about the output report.
const THelpTextRegistrar kTWarrior56{"TWarrior56",
"<h2>IO-Warrior 56</h2><p>Sieben 8-Bit-Ports, je als Schreib-Port W0.0..W6.7 und Lese-Port R0.0..R6.7. Der "
"Ausgabebericht geht in jedem Schritt hinaus; die Eing\xC3\xA4nge \xC3\xA4ndern sich nur, wenn ein neuer Bericht "
"kommt.</p>" KEL_IOW_DE,
"<h2>IO-Warrior 56</h2><p>Seven 8-bit ports, each as write port W0.0..W6.7 and read port R0.0..R6.7. The output "
"report goes out every step; the inputs change only when a new report arrives.</p>" KEL_IOW_EN,
"<h2>IO-Warrior 56</h2><p>Sept ports de 8 bits, chacun comme port d'\xC3\xA9""criture W0.0..W6.7 et port de lecture "
"R0.0..R6.7. Le rapport de sortie part \xC3\xA0 chaque pas ; les entr\xC3\xA9""es ne changent que lorsqu'un nouveau "
"rapport arrive.</p>" KEL_IOW_FR};

}  // namespace
