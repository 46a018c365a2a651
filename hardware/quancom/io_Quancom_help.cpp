// What the QUANCOM interfaces are for, in three languages.
#include "core/HelpText.h"

namespace {

// The shared closing paragraph is a macro because adjacent string literals are joined by the
// compiler, which a constant could not do. Some literals are broken by two quotes after a hex
// escape: the escape takes every hex digit that follows, so B6 and the "ff" of "öffnet" would
// otherwise become one oversized character.
#define KEL_QLIB_DE                                                                                                  \
  "<p>\"CardID\" w\xC3\xA4hlt den Kartentyp der QLIB (256 Eintr\xC3\xA4ge, ab 114 \"RESERVED\"), \"DevNo\" die "      \
  "Ger\xC3\xA4tenummer 0 bis 15; \"Channel\" und \"Mode\" (0 bis 255) gehen an jeden Aufruf der Bibliothek. Die Karte "  \
  "wird beim Start ge\xC3\xB6""ffnet und am Ende geschlossen; jeder Schritt mit der Karte wartet 10 ms, w\xC3\xA4hrend " \
  "die Schaltung weiterl\xC3\xA4uft. Die Bibliothek \"QLIB32.dll\" (unter Linux \"libqlib32.so\") wird nur aus dem "     \
  "Ordner geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, "   \
  "erscheint beim Start und im Einstellungsdialog ein Hinweis. L\xC3\xA4sst sich die Karte nicht \xC3\xB6""ffnen, "      \
  "tut der Port nichts.</p>"
// The numbers repeat limits the interfaces keep elsewhere: card ids 0..255 and device numbers
// 0..15 in TQuancomInterface, and the 10 ms of TQuancomPort::kWaitMs. When one of them changes,
// this paragraph has to follow in all three languages, and so do the interface texts that end with
// it.
#define KEL_QLIB_EN                                                                                                   \
  "<p>\"CardID\" chooses the QLIB card type (256 items, \"RESERVED\" from 114 on), \"DevNo\" the device number 0 to "  \
  "15; \"Channel\" and \"Mode\" (0 to 255) go with every call of the library. The card is opened at the start and "    \
  "closed at the end; every step that talks to the card waits 10 ms while the circuit runs on. The library "          \
  "\"QLIB32.dll\" (on Linux \"libqlib32.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in "  \
  "section [Vendor] as <code>Folder=</code>; without it a warning appears at the start and in the settings dialog. " \
  "When the card cannot be opened, the port does nothing.</p>"
// French needs the split literals most often, because "é" is frequently followed by "e": in
// "entrées" the escape A9 would swallow that letter and read A9E. Before "m" or "r", as in
// "démarrage" and "numéro", no split is needed, since these are not hex digits.
#define KEL_QLIB_FR                                                                                                     \
  "<p>\"CardID\" choisit le type de carte de la QLIB (256 entr\xC3\xA9""es, \"RESERVED\" \xC3\xA0 partir de 114), "       \
  "\"DevNo\" le num\xC3\xA9ro d'appareil 0 \xC3\xA0 15 ; \"Channel\" et \"Mode\" (0 \xC3\xA0 255) accompagnent chaque "   \
  "appel de la biblioth\xC3\xA8que. La carte est ouverte au d\xC3\xA9marrage et ferm\xC3\xA9""e \xC3\xA0 la fin ; chaque " \
  "pas qui s'adresse \xC3\xA0 la carte attend 10 ms pendant que le circuit continue. La biblioth\xC3\xA8que "            \
  "\"QLIB32.dll\" (sous Linux \"libqlib32.so\") n'est charg\xC3\xA9""e que depuis le dossier que "                        \
  "\"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code> ; sans elle un avertissement "    \
  "appara\xC3\xAEt au d\xC3\xA9marrage et dans le dialogue des r\xC3\xA9glages. Si la carte ne s'ouvre pas, le port ne " \
  "fait rien.</p>"

// The first string is spelled like the interface class, and the texts follow in the order German,
// English, French. The five widths correspond to FunctionCount() of TQuancom_ReadDI. The 32
// delivered bits are used up by IN1..IN32, which is why a user who picks 64 lines has to be told
// about the upper half.
const THelpTextRegistrar kTQuancom_ReadDI{"TQuancom_ReadDI",
"<h2>QLIB - Digitaleing\xC3\xA4nge lesen</h2><p>Liest 1, 8, 16, 32 oder 64 Eing\xC3\xA4nge IN1.. einer QUANCOM-Karte "
"(Funktion ReadDI1 bis ReadDI64). Die Bibliothek liefert 32 Bits: bei 64 Leitungen bleiben IN33..IN64 auf 0.</p>" KEL_QLIB_DE,
"<h2>QLIB - Read Digital Inputs</h2><p>Reads 1, 8, 16, 32 or 64 inputs IN1.. of a QUANCOM card (function ReadDI1 "
"to ReadDI64). The library delivers 32 bits: with 64 lines IN33..IN64 stay at 0.</p>" KEL_QLIB_EN,
"<h2>QLIB - Lire les entr\xC3\xA9""es digitales</h2><p>Lit 1, 8, 16, 32 ou 64 entr\xC3\xA9""es IN1.. d'une carte "
"QUANCOM (fonction ReadDI1 \xC3\xA0 ReadDI64). La biblioth\xC3\xA8que livre 32 bits : avec 64 lignes, IN33..IN64 "
"restent \xC3\xA0 0.</p>" KEL_QLIB_FR};

// No choice of function is described because this interface has just one, QAPIExtReadAD. The pin
// carries the bare conversion number, not a voltage, so scaling is left to the circuit. Unlike the
// two writing interfaces, it has no change test to explain: the card is read in every step.
const THelpTextRegistrar kTQuancom_ReadAD{"TQuancom_ReadAD",
"<h2>QLIB - Analogeingang lesen</h2><p>Liest in jedem Schritt einen Analogeingang der Karte; der Pin AD zeigt das "
"Wandlungsergebnis der Bibliothek als ganze Zahl.</p>" KEL_QLIB_DE,
"<h2>QLIB - Read Analogue Input</h2><p>Reads one analogue input of the card every step; pin AD shows the library's "
"conversion result as an integer.</p>" KEL_QLIB_EN,
"<h2>QLIB - Lire une entr\xC3\xA9""e analogique</h2><p>Lit \xC3\xA0 chaque pas une entr\xC3\xA9""e analogique de la "
"carte ; la broche AD montre le r\xC3\xA9sultat de conversion de la biblioth\xC3\xA8que en nombre entier.</p>" KEL_QLIB_FR};

// The comparison is made on the rounded number: a pin going from 2.4 to 2.3 stays at 2 and causes
// no write, while going on to 3.2 writes 3. The write after the start comes from MustWrite in
// TQuancom_DAPort, which begins as true, so even a value equal to the remembered 0 goes out.
const THelpTextRegistrar kTQuancom_WriteDA{"TQuancom_WriteDA",
"<h2>QLIB - Analogausgang schreiben</h2><p>Schreibt den Wert am Pin DA, auf eine ganze Zahl gerundet, sobald sich "
"diese Zahl \xC3\xA4ndert (nach dem Start immer einmal); \"WriteDA + LatchDA\" \xC3\xBC""bernimmt ihn danach.</p>" KEL_QLIB_DE,
"<h2>QLIB - Write Analogue Output</h2><p>Writes the value at pin DA, rounded to an integer, whenever that integer "
"changes (always once after the start); \"WriteDA + LatchDA\" latches it afterwards.</p>" KEL_QLIB_EN,
"<h2>QLIB - \xC3\x89""crire une sortie analogique</h2><p>\xC3\x89""crit la valeur de la broche DA, arrondie \xC3\xA0 un "
"entier, d\xC3\xA8s que cet entier change (toujours une fois apr\xC3\xA8s le d\xC3\xA9marrage) ; \"WriteDA + LatchDA\" "
"la verrouille ensuite.</p>" KEL_QLIB_FR};

// Two points differ from the USB relay modules and should not be levelled out in the wording. Here
// a step waits even when nothing is written, whereas the relay port waits only after a real write;
// and here the outputs stay as they are at the end, whereas the relays are switched off.
const THelpTextRegistrar kTQuancom_WriteDO{"TQuancom_WriteDO",
"<h2>QLIB - Digitalausg\xC3\xA4nge schreiben</h2><p>Schreibt 1, 8, 16, 32 oder 64 Ausg\xC3\xA4nge DO1.. (Funktion "
"WriteDO1 bis WriteDO64), nur wenn sich das Muster \xC3\xA4ndert; gewartet wird trotzdem in jedem Schritt. Die "
"Ausg\xC3\xA4nge behalten nach dem Lauf ihren Zustand.</p>" KEL_QLIB_DE,
"<h2>QLIB - Write Digital Outputs</h2><p>Writes 1, 8, 16, 32 or 64 outputs DO1.. (function WriteDO1 to WriteDO64), "
"only when the pattern changes; every step still waits. The outputs keep their state after the run.</p>" KEL_QLIB_EN,
"<h2>QLIB - \xC3\x89""crire les sorties digitales</h2><p>\xC3\x89""crit 1, 8, 16, 32 ou 64 sorties DO1.. (fonction "
"WriteDO1 \xC3\xA0 WriteDO64), seulement si le motif change ; chaque pas attend quand m\xC3\xAAme. Les sorties gardent "
"leur \xC3\xA9tat apr\xC3\xA8s l'ex\xC3\xA9""cution.</p>" KEL_QLIB_FR};

// This text does not end with the shared QLIB paragraph, because the module has no CardID, DevNo,
// Channel or Mode to set: the card id follows from the type, and the port passes 0 for channel and
// mode. Library name and folder are therefore repeated here and must be kept in step with the
// shared paragraph. Module range 0 to 3 and the 10 ms mirror kModules and kWaitMs of the USB
// module's own code.
const THelpTextRegistrar kTQuancom_USBREL8{"TQuancom_USBREL8",
"<h2>QUANCOM USB-Module</h2><p>Ein USB-Modul mit 8 Leitungen: USBREL8 und USBREL8LC schalten die Relais R1..R8 "
"(geschrieben bei \xC3\x84nderung, danach 10 ms Wartezeit), USBOPTO8 und USBOPTO8LC lesen die Opto-Eing\xC3\xA4nge "
"IN1..IN8 in jedem Schritt. \"Karte\" w\xC3\xA4hlt das Modul 0 bis 3, \"Typ\" die Bauart. Am Ende jedes Laufs gehen "
"alle Relais aus. Die Bibliothek \"QLIB32.dll\" (unter Linux \"libqlib32.so\") kommt aus dem Ordner [Vendor] "
"<code>Folder=</code> in \"Settings/Devices.ini\"; fehlt sie, erscheint beim Start ein Hinweis.</p>",
"<h2>QUANCOM USB modules</h2><p>A USB module with 8 lines: USBREL8 and USBREL8LC switch the relays R1..R8 "
"(written on change, then a wait of 10 ms), USBOPTO8 and USBOPTO8LC read the opto inputs IN1..IN8 every step. "
"\"Card\" chooses module 0 to 3, \"Type\" the kind. At the end of every run all relays go off. The library "
"\"QLIB32.dll\" (on Linux \"libqlib32.so\") comes from the folder [Vendor] <code>Folder=</code> in "
"\"Settings/Devices.ini\"; without it a warning appears at the start.</p>",
"<h2>Modules USB QUANCOM</h2><p>Un module USB \xC3\xA0 8 lignes : USBREL8 et USBREL8LC commutent les relais R1..R8 "
"(\xC3\xA9""crits lors d'un changement, puis 10 ms d'attente), USBOPTO8 et USBOPTO8LC lisent les entr\xC3\xA9""es opto "
"IN1..IN8 \xC3\xA0 chaque pas. \"Carte\" choisit le module 0 \xC3\xA0 3, \"Type\" le mod\xC3\xA8le. \xC3\x80 la fin de "
"chaque ex\xC3\xA9""cution tous les relais retombent. La biblioth\xC3\xA8que \"QLIB32.dll\" (sous Linux "
"\"libqlib32.so\") vient du dossier [Vendor] <code>Folder=</code> de \"Settings/Devices.ini\" ; sans elle un "
"avertissement appara\xC3\xAEt au d\xC3\xA9marrage.</p>"};

}  // namespace
