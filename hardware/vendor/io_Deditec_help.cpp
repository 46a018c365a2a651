// What the DEDITEC DELIB components are for, in three languages.
#include "core/HelpText.h"

namespace {

// A macro and not a constant, because the compiler joins only adjacent literals into one text. A
// hex escape swallows every hex digit after it, so a literal is closed and reopened where the next
// letter is one of a to f: without the break before "bertragung", its "be" would be read as part
// of the escape. The last line carries no backslash, which ends the macro.
#define KEL_DELIB_DE                                                                                                 \
  "<p>\"Interface\" w\xC3\xA4hlt den Modultyp, \"DevNo\" die Modulnummer (0..255). Alle laufenden DELIB-Komponenten " \
  "werden reihum bedient: jeder Schritt bedient jede einmal, eine nach der anderen, und jede \xC3\x9C""bertragung "    \
  "endet mit 1 ms Wartezeit, w\xC3\xA4hrend die Schaltung weiterl\xC3\xA4uft. Die Bibliothek \"delib.dll\" (unter "    \
  "Linux \"libdelib.so\") wird nur aus dem Ordner geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter "  \
  "<code>Folder=</code> nennt; fehlt sie, erscheint beim Start ein Hinweis. Ein Modul, das sich nicht \xC3\xB6""ffnen " \
  "l\xC3\xA4sst, bleibt ohne Meldung unt\xC3\xA4tig.</p>"
// The numbers and promises here follow the driver code and must change with it: 0..255 is the
// limit in setKonfigData, 1 ms is kWaitMs, and the warning comes from DriverLoaded. The silence
// about a module that does not open comes from SimStart, which leaves the handle at 0 so that
// Transfer returns early.
#define KEL_DELIB_EN                                                                                                  \
  "<p>\"Interface\" chooses the module type, \"DevNo\" the module number (0..255). All running DELIB components are "  \
  "served in turn: every step serves each of them once, one after another, and each transfer ends with a 1 ms wait " \
  "while the circuit runs on. The library \"delib.dll\" (on Linux \"libdelib.so\") is loaded only from the folder "  \
  "that \"Settings/Devices.ini\" names in section [Vendor] as <code>Folder=</code>; without it a warning appears at " \
  "the start. A module that does not open stays idle without a message.</p>"
// Says the same as the German and English versions, so a change to one belongs in all three. The
// escape before "le" needs no break, since l is not a hex digit, while the one before a final "e"
// does.
#define KEL_DELIB_FR                                                                                                  \
  "<p>\"Interface\" choisit le type de module, \"DevNo\" le num\xC3\xA9ro du module (0..255). Tous les composants "   \
  "DELIB en marche sont servis \xC3\xA0 tour de r\xC3\xB4le : chaque pas sert chacun une fois, l'un apr\xC3\xA8s "     \
  "l'autre, et chaque transfert finit par une attente de 1 ms pendant que le circuit continue. La biblioth\xC3\xA8que " \
  "\"delib.dll\" (sous Linux \"libdelib.so\") n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" " \
  "indique dans la section [Vendor] par <code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt au "          \
  "d\xC3\xA9marrage. Un module qui ne s'ouvre pas reste inactif sans message.</p>"

// The first argument is the class name of the component, followed by the German, English and
// French texts. The comma after each macro separates the languages; without it two texts would
// merge into one argument. The input counts match kDinPins.
const THelpTextRegistrar kDI{"TDEDITEC_ReadDI",
"<h2>DELIB - Digital In</h2><p>Liest 1, 8, 16 oder 32 digitale Eing\xC3\xA4nge eines Kanals (\"Funktion\"; "
"DapiDOReadback32 liest die 32 Ausg\xC3\xA4nge zur\xC3\xBC""ck) und zeigt sie an IN1, IN2, ...</p>" KEL_DELIB_DE,
"<h2>DELIB - Digital In</h2><p>Reads 1, 8, 16 or 32 digital inputs of a channel (\"Function\"; DapiDOReadback32 "
"reads the 32 outputs back) and shows them at IN1, IN2, ...</p>" KEL_DELIB_EN,
"<h2>DELIB - Digital In</h2><p>Lit 1, 8, 16 ou 32 entr\xC3\xA9""es num\xC3\xA9riques d'un canal (\"Fonction\" ; "
"DapiDOReadback32 relit les 32 sorties) et les montre sur IN1, IN2, ...</p>" KEL_DELIB_FR};

// The write at the start rests on AfterStart, which makes the remembered pattern differ from the
// pins; after that Transfer compares patterns and stays quiet while they are equal. A pin counts
// as on above 2.5.
const THelpTextRegistrar kDO{"TDEDITEC_WriteDO",
"<h2>DELIB - Digital Out</h2><p>Schreibt 1, 8, 16 oder 32 digitale Ausg\xC3\xA4nge DO1, DO2, ... eines Kanals; "
"gesendet wird beim Start und danach nur bei \xC3\x84nderung.</p>" KEL_DELIB_DE,
"<h2>DELIB - Digital Out</h2><p>Writes 1, 8, 16 or 32 digital outputs DO1, DO2, ... of a channel; they are sent at "
"the start and then only when they change.</p>" KEL_DELIB_EN,
"<h2>DELIB - Digital Out</h2><p>\xC3\x89""crit 1, 8, 16 ou 32 sorties num\xC3\xA9riques DO1, DO2, ... d'un canal ; "
"elles sont envoy\xC3\xA9""es au d\xC3\xA9marrage puis seulement quand elles changent.</p>" KEL_DELIB_FR};

// The three readings are functions 0, 1 and 2 of the port. Mode acts at the start because only
// AfterStart passes it to the module, and the port does no scaling of its own for any of them.
const THelpTextRegistrar kAD{"TDEDITEC_ReadAD",
"<h2>DELIB - Analog In</h2><p>Liest einen Analogkanal als Rohwert (ADGet), in Volt (ADGetVolt) oder in mA "
"(ADGetmA); \"Mode\" stellt beim Start den Messbereich des Kanals ein.</p>" KEL_DELIB_DE,
"<h2>DELIB - Analog In</h2><p>Reads an analog channel as a raw value (ADGet), in volts (ADGetVolt) or in mA "
"(ADGetmA); \"Mode\" sets the channel's range at the start.</p>" KEL_DELIB_EN,
"<h2>DELIB - Analog In</h2><p>Lit un canal analogique en valeur brute (ADGet), en volts (ADGetVolt) ou en mA "
"(ADGetmA) ; \"Mode\" r\xC3\xA8gle la plage du canal au d\xC3\xA9marrage.</p>" KEL_DELIB_FR};

// The integer functions round halves to even, so 2.5 goes out as 2 and 3.5 as 4, and they ignore
// the range limits. The repeated sending in mA arises because the pin's own value is compared with
// the limited one: a pin at 25 in the range 0-20mA is sent as 20 and still differs in the next
// transfer.
const THelpTextRegistrar kDA{"TDEDITEC_WriteDA",
"<h2>DELIB - Analog Out</h2><p>Gibt den Wert am Pin DA auf einem Analogkanal aus: als ganze Zahl (DASet, "
"DASetMode) oder in Volt bzw. mA (DASetVolt, DASetmA), dann auf den Bereich von \"Mode\" begrenzt. Gesendet wird "
"bei \xC3\x84nderung; in mA wird ein Wert au\xC3\x9F""erhalb des Bereichs in jedem Schritt gesendet.</p>" KEL_DELIB_DE,
"<h2>DELIB - Analog Out</h2><p>Puts the value at pin DA out on an analog channel: as an integer (DASet, DASetMode) "
"or in volts or mA (DASetVolt, DASetmA), then limited to the range of \"Mode\". It is sent on change; in mA a value "
"outside the range is sent in every step.</p>" KEL_DELIB_EN,
"<h2>DELIB - Analog Out</h2><p>Sort la valeur de la broche DA sur un canal analogique : en entier (DASet, "
"DASetMode) ou en volts ou mA (DASetVolt, DASetmA), alors limit\xC3\xA9""e \xC3\xA0 la plage de \"Mode\". Elle est "
"envoy\xC3\xA9""e quand elle change ; en mA une valeur hors plage est envoy\xC3\xA9""e \xC3\xA0 chaque pas.</p>" KEL_DELIB_FR};

// Half the timeout is measured in milliseconds: 10 s give a renewal after more than 5000 ms. The
// renewed command is the one for the present level of EN, so a low EN repeats the switching off as
// well.
const THelpTextRegistrar kTO{"TDEDITEC_Timeout",
"<h2>DELIB - Timeout</h2><p>Die Ausgangs-\xC3\x9C""berwachung des Moduls: \"Timeout [s]\" wird beim Start gesetzt; "
"EN high schaltet sie ein, low aus. Solange EN gleich bleibt, wird der Befehl alle halbe Timeout-Zeit erneuert.</p>"
KEL_DELIB_DE,
"<h2>DELIB - Timeout</h2><p>The module's output timeout: \"Timeout [s]\" is set at the start; EN high switches it "
"on, low off. While EN stays the same, the command is renewed every half timeout.</p>" KEL_DELIB_EN,
"<h2>DELIB - Timeout</h2><p>La surveillance des sorties du module : \"Timeout [s]\" est r\xC3\xA9gl\xC3\xA9 au "
"d\xC3\xA9marrage ; EN haut l'active, bas la coupe. Tant que EN ne change pas, la commande est renouvel\xC3\xA9""e "
"toutes les demi-p\xC3\xA9riodes.</p>" KEL_DELIB_FR};

}  // namespace
