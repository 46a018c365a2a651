// What the bus and USB modules on makers' libraries and USB services are for, in three languages.
#include "core/HelpText.h"

namespace {

// Gives each component for a USB or bus module its help page, as a namespace-scope registrar
// object built from the component's class name and the same HTML text in German, English and
// French, in that order. Nothing else in the code here refers to these objects, so constructing
// them is their whole effect. Non-ASCII letters are written as UTF-8 bytes in hex escapes. An
// escape takes in every hex digit that follows, so a literal is closed and reopened before a
// letter from a to f: \xC3\xB6""ffnet needs the break, f\xC3\xBChrt does not, because h ends the
// escape.
const THelpTextRegistrar kTEasyBus{"TEasyBus",
"<h2>EasyBus</h2><p>Ein Baustein f\xC3\xBChrt einen Busbefehl aus: eine fallende Flanke an TRG fordert ihn an, "
"mit der Adresse (0..255), der \"Function\" und den Werten VAL, INT und PRI (INT und PRI ganzzahlig gerundet). "
"Der Befehl l\xC3\xA4uft im Hintergrund; BSY ist von der Flanke bis zu den Ergebnissen hoch, die dann an VAL, INT "
"und PRI erscheinen. Mehrere EasyBus-Bausteine kommen nacheinander an die Reihe; jeder \xC3\xB6""ffnet den Bus auf "
"seinem eigenen \"COM\" mit seinem \"Converter\". Ein Stopp wartet auf einen laufenden Befehl, bevor der Bus "
"geschlossen wird. Die Bibliothek \"B32E.drv\" (unter Linux \"libb32e.so\") wird nur aus dem Ordner geladen, den "
"\"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, erscheint beim Start "
"ein Hinweis und der Baustein bleibt still.</p>",
"<h2>EasyBus</h2><p>One component performs one bus command: a falling edge on TRG requests it, with the "
"address (0..255), the \"Function\" and the values VAL, INT and PRI (INT and PRI rounded to whole numbers). The "
"command runs in the background; BSY is high from the edge until the results, which then appear on VAL, INT and "
"PRI. Several EasyBus components take turns; each opens the bus on its own \"COM\" with its own \"Converter\". A "
"stop waits for a running command before the bus is closed. The library \"B32E.drv\" (on Linux "
"\"libb32e.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in section [Vendor] as "
"<code>Folder=</code>; without it a warning appears at the start and the component stays idle.</p>",
"<h2>EasyBus</h2><p>Un composant ex\xC3\xA9""cute une commande du bus : un front descendant sur TRG la demande, "
"avec l'adresse (0..255), la \"Function\" et les valeurs VAL, INT et PRI (INT et PRI arrondis \xC3\xA0 l'entier). "
"La commande s'ex\xC3\xA9""cute en arri\xC3\xA8re-plan ; BSY est haut du front jusqu'aux r\xC3\xA9sultats, qui "
"apparaissent alors sur VAL, INT et PRI. Plusieurs composants EasyBus passent \xC3\xA0 tour de r\xC3\xB4le ; chacun "
"ouvre le bus sur son propre \"COM\" avec son \"Converter\". Un arr\xC3\xAAt attend la fin d'une commande en cours "
"avant de fermer le bus. La biblioth\xC3\xA8que \"B32E.drv\" (sous Linux \"libb32e.so\") n'est charg\xC3\xA9""e que "
"depuis le dossier que \"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code> ; sans "
"elle un avertissement appara\xC3\xAEt au d\xC3\xA9marrage et le composant reste inactif.</p>"};

}  // namespace

namespace {

// The text keeps two failures apart: a missing library gives a warning and the dialog stays shut,
// while a device that cannot be opened stays idle without a message. The counts belong together,
// so change them together and in all three languages: 32 outputs taken in pairs give the 16 motors
// M1..M16. The library name is plain text here and stands a second time as "FTLib.dll" in the
// TRoboInterface row of CompileRows, so a rename in one place does not reach the other.
const THelpTextRegistrar kTRoboInterface{"TRoboInterface",
"<h2>ROBO Interface (93293)</h2><p>Das fischertechnik ROBO Interface mit bis zu drei ROBO-Erweiterungen: "
"32 Digitaleing\xC3\xA4nge E1..E32, 32 Digitalausg\xC3\xA4nge O1..O32 (je zwei bilden einen Motor M1..M16), 32 "
"PWM-Werte PW1..PW32 in Prozent (0..100 % werden zu den Stufen 0..7), 16 Analogwerte (AX, AY usw. als Z\xC3\xA4hlwert "
"0..1023, A1, A2, AZ, AV, D1, D2 als 0..10 V; der Bereich ist einstellbar), die Infrarot-Fernbedienung T0..T3 "
"und C sowie sechs Zeitz\xC3\xA4hler. \"Ger\xC3\xA4t\" w\xC3\xA4hlt das Interface unter den gefundenen; ein Ger\xC3\xA4t, "
"das sich nicht \xC3\xB6""ffnen l\xC3\xA4sst, bleibt ohne Meldung still. Die Bibliothek \"FTLib.dll\" (unter Linux "
"\"libftlib.so\") wird nur aus dem Ordner geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter "
"<code>Folder=</code> nennt; fehlt sie, erscheint ein Hinweis und der Dialog \xC3\xB6""ffnet sich nicht.</p>",
"<h2>ROBO Interface (93293)</h2><p>The fischertechnik ROBO Interface with up to three ROBO extensions: 32 digital "
"inputs E1..E32, 32 digital outputs O1..O32 (each two drive a motor M1..M16), 32 PWM values PW1..PW32 in percent "
"(0..100 % become the levels 0..7), 16 analog values (AX, AY etc. as the count 0..1023, A1, A2, AZ, AV, D1, D2 as "
"0..10 V; the range can be set), the infrared remote control T0..T3 and C, and six timer counts. \"Device\" chooses "
"the interface among those found; a device that cannot be opened stays idle without a message. The library "
"\"FTLib.dll\" (on Linux \"libftlib.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in "
"section [Vendor] as <code>Folder=</code>; without it a warning appears and the dialog does not open.</p>",
"<h2>ROBO Interface (93293)</h2><p>L'interface ROBO de fischertechnik avec jusqu'\xC3\xA0 trois extensions ROBO : "
"32 entr\xC3\xA9""es digitales E1..E32, 32 sorties digitales O1..O32 (deux par moteur M1..M16), 32 valeurs PWM "
"PW1..PW32 en pour cent (0..100 % deviennent les niveaux 0..7), 16 valeurs analogiques (AX, AY etc. en comptes "
"0..1023, A1, A2, AZ, AV, D1, D2 en 0..10 V ; la plage est r\xC3\xA9glable), la t\xC3\xA9l\xC3\xA9""commande infrarouge "
"T0..T3 et C, et six compteurs de temps. \"Appareil\" choisit l'interface parmi celles trouv\xC3\xA9""es ; un appareil "
"qui ne s'ouvre pas reste inactif sans message. La biblioth\xC3\xA8que \"FTLib.dll\" (sous Linux \"libftlib.so\") "
"n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" indique dans la section [Vendor] par "
"<code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt et le dialogue ne s'ouvre pas.</p>"};

}  // namespace

namespace {

// The closing paragraph that both FTDI converters below share, kept as a macro because the
// compiler joins only adjacent string literals: written straight after a page's own text, it
// becomes part of the same argument. It must therefore expand to literals alone. A comma outside
// the quotes would start a new argument and push the later languages out of place, and a semicolon
// would end the declaration too soon. Every line but the last needs its backslash as the very last
// character. The enclosing namespace does not limit the macro, which stays defined to the end of
// the translation unit.
#define KEL_ELVUSB_DE                                                                                          \
  "<p>\"Ger\xC3\xA4t\" w\xC3\xA4hlt den Wandler unter den FTDI-Ger\xC3\xA4ten mit seiner Beschreibung; die Nummer "     \
  "hinter \"#\" ist seine Stelle in der ganzen FTDI-Liste. Ein Ger\xC3\xA4t, das fehlt oder sich nicht \xC3\xB6""ffnet, "  \
  "bleibt ohne Meldung still. Die Bibliothek \"FTD2XX.dll\" (unter Linux \"libftd2xx.so\") wird nur aus dem Ordner "  \
  "geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt.</p>"
// The control's label is translated with the page ("Ger\xC3\xA4t", "Device", "Appareil"), but the
// file name, the section [Vendor] and the key Folder= stay the same in all three versions, because
// users have to type them exactly so. The number after "#" counts every FTDI device, not only the
// converters of this kind: a converter with other FTDI devices ahead of it in the list shows a
// higher number than its rank among its own kind.
#define KEL_ELVUSB_EN                                                                                          \
  "<p>\"Device\" chooses the converter among the FTDI devices with its description; the number after \"#\" is its " \
  "place in the whole FTDI list. A device that is missing or does not open stays idle without a message. The "       \
  "library \"FTD2XX.dll\" (on Linux \"libftd2xx.so\") is loaded only from the folder that \"Settings/Devices.ini\" "  \
  "names in section [Vendor] as <code>Folder=</code>.</p>"
// French needs the split literals most often, as an accented letter is frequently followed by e:
// in charg\xC3\xA9""e the break keeps the second escape at A9, whereas without it the compiler
// would read A9e, a value too large for one char. No break is needed in apr\xC3\xA8s or
// biblioth\xC3\xA8que, since s and q are not hex digits. Check the letter after each escape when
// rewording.
#define KEL_ELVUSB_FR                                                                                          \
  "<p>\"Appareil\" choisit le convertisseur parmi les appareils FTDI portant sa description ; le nombre apr\xC3\xA8s " \
  "\"#\" est sa place dans toute la liste FTDI. Un appareil absent ou qui ne s'ouvre pas reste inactif sans "         \
  "message. La biblioth\xC3\xA8que \"FTD2XX.dll\" (sous Linux \"libftd2xx.so\") n'est charg\xC3\xA9""e que depuis le "   \
  "dossier que \"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code>.</p>"

// The figure of 16 steps follows from the way the channels are served: eight channels, each with
// one step to ask and one to take the answer, make 8 x 2 = 16. It is a lower bound, because an
// answer that comes late stretches the cycle. A valid answer is six characters long: STX, four
// digits and ETX. The shared macro follows the closing paragraph tag without a comma, so each
// language is still one argument. CompileRows lists FTD2XX.dll under the class TElvUsbConverter,
// not under the key used here.
const THelpTextRegistrar kTUAD8{"TUAD8",
"<h2>ELV-UAD 8</h2><p>Acht Analogeing\xC3\xA4nge AD0..AD7 (0..2,5 V). Jeder Kanal wird abwechselnd angefragt und "
"beantwortet (38400 Baud), ein Umlauf \xC3\xBC""ber alle acht dauert mindestens 16 Schritte. Eine Antwort, die nicht "
"die Form STX, vier Ziffern, ETX hat, wird verworfen.</p>" KEL_ELVUSB_DE,
"<h2>ELV-UAD 8</h2><p>Eight analog inputs AD0..AD7 (0..2.5 V). Each channel is asked for and answered in turn "
"(38400 baud); a cycle over all eight takes at least 16 steps. An answer that is not STX, four digits, ETX is "
"dropped.</p>" KEL_ELVUSB_EN,
"<h2>ELV-UAD 8</h2><p>Huit entr\xC3\xA9""es analogiques AD0..AD7 (0..2,5 V). Chaque voie est demand\xC3\xA9""e puis "
"r\xC3\xA9pondue \xC3\xA0 tour de r\xC3\xB4le (38400 bauds) ; un tour des huit dure au moins 16 pas. Une r\xC3\xA9ponse "
"qui n'est pas STX, quatre chiffres, ETX est ignor\xC3\xA9""e.</p>" KEL_ELVUSB_FR};

// The range and the step size fit together: 2.55 V in steps of 10 mV is 255 steps, so a channel
// has 256 settings, 0 to 255, and 1.28 V is setting 128. As each step serves one channel, a
// changed value may wait until the other seven have had their turn. The first round after a start
// is the exception to sending only on change: all eight channels go out, whatever their values.
// German and French write the decimal comma, English the point.
const THelpTextRegistrar kTUDA7{"TUDA7",
"<h2>ELV-UDA 7</h2><p>Acht Analogausg\xC3\xA4nge DA0..DA7 (0..2,55 V in Schritten von 10 mV). Jeder Schritt bedient "
"einen Kanal und sendet nur, wenn sich sein Wert ge\xC3\xA4ndert hat; nach dem Start geht jeder Kanal in den ersten "
"acht Schritten einmal hinaus (19200 Baud).</p>" KEL_ELVUSB_DE,
"<h2>ELV-UDA 7</h2><p>Eight analog outputs DA0..DA7 (0..2.55 V in steps of 10 mV). Each step serves one channel and "
"sends only when its value changed; after the start every channel goes out once in the first eight steps (19200 "
"baud).</p>" KEL_ELVUSB_EN,
"<h2>ELV-UDA 7</h2><p>Huit sorties analogiques DA0..DA7 (0..2,55 V par pas de 10 mV). Chaque pas sert une voie et "
"n'envoie que si sa valeur a chang\xC3\xA9 ; apr\xC3\xA8s le d\xC3\xA9marrage chaque voie part une fois dans les huit "
"premiers pas (19200 bauds).</p>" KEL_ELVUSB_FR};

}  // namespace

namespace {

// The order in which the module is looked for matters to users with several of them: the serial
// number stored with the project comes first, and the chosen number counts only when that module
// cannot be had. The fallback then stores the serial number it found, so from then on the project
// follows that module even if its place in the list changes. Outputs and inputs share the short
// names DI0..DI7, and the page says so to keep readers from taking it for a slip. Unlike the FTDI
// converters above, a missing library is described here with a warning at the start.
const THelpTextRegistrar kTUIO88{"TUIO88",
"<h2>ELV-UIO88</h2><p>Acht Digitalausg\xC3\xA4nge und acht Digitaleing\xC3\xA4nge (beide mit den Kurznamen DI0..DI7). "
"Die Schritte bedienen abwechselnd die Ausg\xC3\xA4nge (nur bei \xC3\x84nderung) und die Eing\xC3\xA4nge (Anfrage, dann "
"die Antwort Byte f\xC3\xBCr Byte), jeweils mit 10 ms Wartezeit, w\xC3\xA4hrend die Schaltung weiterl\xC3\xA4uft. Das "
"Modul wird \xC3\xBC""ber seine Seriennummer ge\xC3\xB6""ffnet: zuerst die im Projekt gespeicherte, sonst das Modul an "
"der gew\xC3\xA4hlten Nummer, dessen Seriennummer dann gespeichert wird. Die Bibliothek \"UIO88.DLL\" (unter Linux "
"\"libuio88.so\") wird nur aus dem Ordner geladen, den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter "
"<code>Folder=</code> nennt; fehlt sie, erscheint beim Start ein Hinweis und das Modul bleibt still.</p>",
"<h2>ELV-UIO88</h2><p>Eight digital outputs and eight digital inputs (both with the short names DI0..DI7). The "
"steps serve the outputs (only on change) and the inputs (a request, then the answer byte by byte) in turn, each "
"with a 10 ms wait while the circuit runs on. The module is opened by its serial number: first the one stored "
"with the project, else the module at the chosen number, whose serial number is then stored. The library "
"\"UIO88.DLL\" (on Linux \"libuio88.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in "
"section [Vendor] as <code>Folder=</code>; without it a warning appears at the start and the module stays idle.</p>",
"<h2>ELV-UIO88</h2><p>Huit sorties digitales et huit entr\xC3\xA9""es digitales (toutes deux nomm\xC3\xA9""es DI0..DI7). "
"Les pas servent \xC3\xA0 tour de r\xC3\xB4le les sorties (seulement si elles changent) et les entr\xC3\xA9""es (une "
"demande, puis la r\xC3\xA9ponse octet par octet), chacun avec une attente de 10 ms pendant que le circuit continue. "
"Le module est ouvert par son num\xC3\xA9ro de s\xC3\xA9rie : d'abord celui enregistr\xC3\xA9 avec le projet, sinon le "
"module au num\xC3\xA9ro choisi, dont le num\xC3\xA9ro de s\xC3\xA9rie est alors enregistr\xC3\xA9. La biblioth\xC3\xA8que "
"\"UIO88.DLL\" (sous Linux \"libuio88.so\") n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" "
"indique dans la section [Vendor] par <code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt au "
"d\xC3\xA9marrage et le module reste inactif.</p>"};

}  // namespace

namespace {

// The range follows from the resolution: 12 bits give the counts 0..4095, and 0..4.095 V makes one
// count 1 mV, so 2048 stands for 2.048 V. The two HEX file names must match those given for
// MakerImageName, where the direction of Port C picks the file: _OUT when it is an output, _IN
// when it is an input. Having no such file is not an error there, since MakerImage just returns
// nothing, and so the page has to explain why a converter can load a program and still not
// measure. The EZUSB value is a vendor and product id pair.
const THelpTextRegistrar kTSerai812_USB{"TSerai812_USB",
"<h2>SERAI 8/12 USB</h2><p>Acht Analogeing\xC3\xA4nge An0..An7 mit 12 Bit (0..4,095 V), PA4, PA5, PB5..PB7 und "
"Port C (PC0..PC7) als Ein- oder Ausgang (\"Port C\"). Bei jedem Start wird das Programm des Wandlers in seinen "
"Controller geladen; danach werden die Werte h\xC3\xB6""chstens einmal je Systemtakt gelesen, Port C als Ausgang "
"nur bei \xC3\x84nderung geschrieben. Das Ger\xC3\xA4t ist das n-te USB-Ger\xC3\xA4t mit den Kennungen aus "
"\"Settings/Devices.ini\", Abschnitt [USB], <code>EZUSB=0547:2131</code> (mehrere durch Kommas getrennt). Das "
"Programm des Herstellers geh\xC3\xB6rt als Intel-HEX-Datei \"SERAI812USB_IN.HEX\" bzw. \"SERAI812USB_OUT.HEX\" in "
"den Ordner, den [Vendor] <code>Folder=</code> nennt; ohne sie l\xC3\xA4""dt das Programm nur einen Platzhalter, "
"und der Wandler misst nicht. Ist USB nicht verf\xC3\xBC""gbar, erscheint beim Start ein Hinweis.</p>",
"<h2>SERAI 8/12 USB</h2><p>Eight 12-bit analog inputs An0..An7 (0..4.095 V), PA4, PA5, PB5..PB7 and Port C "
"(PC0..PC7) as inputs or outputs (\"Port C\"). At every start the converter's program is loaded into its "
"controller; then the values are read at most once per system tick, and Port C as outputs is written only on "
"change. The device is the n-th USB device with the ids from \"Settings/Devices.ini\", section [USB], "
"<code>EZUSB=0547:2131</code> (several separated by commas). The maker's program belongs as the Intel HEX file "
"\"SERAI812USB_IN.HEX\" or \"SERAI812USB_OUT.HEX\" in the folder that [Vendor] <code>Folder=</code> names; without "
"it only a placeholder is loaded and the converter does not measure. When USB is not available, a warning appears "
"at the start.</p>",
"<h2>SERAI 8/12 USB</h2><p>Huit entr\xC3\xA9""es analogiques de 12 bits An0..An7 (0..4,095 V), PA4, PA5, PB5..PB7 et "
"le port C (PC0..PC7) en entr\xC3\xA9""es ou en sorties (\"Port C\"). \xC3\x80 chaque d\xC3\xA9marrage le programme du "
"convertisseur est charg\xC3\xA9 dans son contr\xC3\xB4leur ; ensuite les valeurs sont lues au plus une fois par top "
"syst\xC3\xA8me, et le port C en sortie n'est \xC3\xA9""crit que s'il change. L'appareil est le n-i\xC3\xA8me appareil USB "
"aux identifiants de \"Settings/Devices.ini\", section [USB], <code>EZUSB=0547:2131</code> (plusieurs s\xC3\xA9par\xC3\xA9s "
"par des virgules). Le programme du fabricant se place comme fichier Intel HEX \"SERAI812USB_IN.HEX\" ou "
"\"SERAI812USB_OUT.HEX\" dans le dossier que [Vendor] <code>Folder=</code> indique ; sans lui seul un programme "
"provisoire est charg\xC3\xA9 et le convertisseur ne mesure pas. Si USB n'est pas disponible, un avertissement "
"appara\xC3\xAEt au d\xC3\xA9marrage.</p>"};

}  // namespace

namespace {

// This page names no library and no vendor folder, and CompileRows has no row for the class, so
// VendorCompileFiles adds no file for it. What users need to know instead is that the message
// depends on a device being chosen: with none chosen the start is silent, with one it reports once
// per start, and the project runs on either way. Each half of the digital inputs trades four
// digital for four analog ones, so switching both leaves no digital inputs and 3 + 4 + 4 = 11
// analog ones. With one group read per step, every added group lengthens the time between two
// readings of the same input.
const THelpTextRegistrar kTCompulab_USB{"TCompulab_USB",
"<h2>CompuLAB USB</h2><p>Acht Digitalausg\xC3\xA4nge DO0..DO7, acht Digitaleing\xC3\xA4nge DI0..DI7 und drei "
"Analogeing\xC3\xA4nge A, B, C (0..5 V). Unter \"Modus\" kann jede H\xC3\xA4lfte der Digitaleing\xC3\xA4nge (\"DI0 .. DI3\", "
"\"DI4 .. DI7\") stattdessen vier Analogeing\xC3\xA4nge sein; die analogen Gruppen werden dann abwechselnd, eine je "
"Schritt, gelesen. Der Treiber des Herstellers ist nicht ver\xC3\xB6""ffentlicht und sein USB-Protokoll unbekannt: "
"auf diesem System kann das Ger\xC3\xA4t nicht betrieben werden. Ist ein Ger\xC3\xA4t gew\xC3\xA4hlt, meldet jeder Start "
"das einmal; Projekte mit dem Baustein lassen sich trotzdem \xC3\xB6""ffnen, speichern und ausf\xC3\xBChren, die "
"Eing\xC3\xA4nge behalten ihre Werte.</p>",
"<h2>CompuLAB USB</h2><p>Eight digital outputs DO0..DO7, eight digital inputs DI0..DI7 and three analog inputs A, "
"B, C (0..5 V). Under \"Mode\" either half of the digital inputs (\"DI0 .. DI3\", \"DI4 .. DI7\") can be four analog "
"inputs instead; the analog groups are then read in turn, one per step. The maker's driver is not published and "
"its USB protocol is unknown: the device cannot be run on this system. When a device is chosen, every start says "
"so once; projects with the component still open, save and run, and the inputs keep their values.</p>",
"<h2>CompuLAB USB</h2><p>Huit sorties digitales DO0..DO7, huit entr\xC3\xA9""es digitales DI0..DI7 et trois "
"entr\xC3\xA9""es analogiques A, B, C (0..5 V). Sous \"Mode\", chaque moiti\xC3\xA9 des entr\xC3\xA9""es digitales "
"(\"DI0 .. DI3\", \"DI4 .. DI7\") peut \xC3\xAAtre \xC3\xA0 la place quatre entr\xC3\xA9""es analogiques ; les groupes "
"analogiques sont alors lus \xC3\xA0 tour de r\xC3\xB4le, un par pas. Le pilote du fabricant n'est pas publi\xC3\xA9 et "
"son protocole USB est inconnu : l'appareil ne peut pas fonctionner sur ce syst\xC3\xA8me. Si un appareil est choisi, "
"chaque d\xC3\xA9marrage le signale une fois ; les projets avec le composant s'ouvrent, s'enregistrent et "
"s'ex\xC3\xA9""cutent quand m\xC3\xAAme, et les entr\xC3\xA9""es gardent leurs valeurs.</p>"};

}  // namespace
