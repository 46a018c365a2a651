// What the maker's QB704 devices are for, in three languages.
#include "core/HelpText.h"

namespace {

// Closing paragraph shared by the six help texts below. It has to be a macro of string literals,
// because the compiler joins it to the literal written before it; a variable could not be appended
// that way. It carries its own paragraph tags, so the text before it must have closed its last
// paragraph. Umlauts are written as UTF-8 bytes in hex escapes.
#define KEL_VENDOR_DE                                                                                      \
  "<p>Die Bibliothek des Herstellers (\"QB704DLL.dll\", unter Linux \"libqb704.so\"; f\xC3\xBCr USB-LINE9 " \
  "\"ULINE9DLL.dll\", \"libuline9.so\") wird nur aus dem Ordner geladen, den \"Settings/Devices.ini\" Ihres "  \
  "Einstellungsordners im Abschnitt [Vendor] unter <code>Folder=</code> nennt, nie aus dem Projektordner. "  \
  "Fehlt sie oder eine Funktion, die das Ger\xC3\xA4t braucht, erscheint beim Einstellen und beim Start ein " \
  "Hinweis; die Simulation l\xC3\xA4uft ohne das Ger\xC3\xA4t weiter.</p>"
// Names both libraries because the same paragraph also serves USB-LINE9, which loads its own one.
// The three language versions state the same file names, section and key, so a change to one of
// them has to be made in all three macros. The backslash at a line's end continues the macro; the
// last line has none.
#define KEL_VENDOR_EN                                                                                     \
  "<p>The maker's library (\"QB704DLL.dll\", on Linux \"libqb704.so\"; for USB-LINE9 \"ULINE9DLL.dll\", "  \
  "\"libuline9.so\") is loaded only from the folder that \"Settings/Devices.ini\" of your settings folder " \
  "names in section [Vendor] as <code>Folder=</code>, never from the project folder. When it or a "        \
  "function the device needs is missing, a warning appears in the options and at the start; the run goes " \
  "on without the device.</p>"
// A hex escape takes in as many hex digits as follow it. In the word for "loaded" the letter e
// comes right after \xA9 and would be read as part of the number, so the literal is closed and
// reopened there. Before letters such as g or q no break is needed.
#define KEL_VENDOR_FR                                                                                          \
  "<p>La biblioth\xC3\xA8que du fabricant (\"QB704DLL.dll\", sous Linux \"libqb704.so\" ; pour USB-LINE9 "     \
  "\"ULINE9DLL.dll\", \"libuline9.so\") n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" " \
  "de votre dossier de r\xC3\xA9glages indique dans la section [Vendor] par <code>Folder=</code>, jamais depuis " \
  "le dossier du projet. Si elle manque, ou une fonction dont l'appareil a besoin, un avertissement appara\xC3\xAEt " \
  "dans les propri\xC3\xA9t\xC3\xA9s et au d\xC3\xA9marrage ; la simulation continue sans l'appareil.</p>"

// The first argument is the class name, followed by the German, English and French texts in that
// order; the other entries follow the same pattern. The device range 0..255 is the default of
// MaxDevice, and the 45 ms are the waits of WriteRelays, so a change to either one has to be
// carried into all three languages.
const THelpTextRegistrar kTNORVEX_VRX{"TNORVEX_VRX",
"<h2>USB VRX</h2><p>Acht Relais REL1..REL8 auf dem QB704-Modul. Ein Relais zieht an, wenn sein Eingang \xC3\xBC""ber 2,5 V liegt. "
"Nur ein ge\xC3\xA4ndertes Muster wird geschrieben (etwa 45 ms je \xC3\x9C""bertragung); es bleibt \xC3\xBC""ber Neustarts erhalten, "
"die Relais behalten beim Stopp ihren Zustand. \"Ger\xC3\xA4t\" ist die Modulnummer 0..255.</p>" KEL_VENDOR_DE,
"<h2>USB VRX</h2><p>Eight relays REL1..REL8 on the QB704 module. A relay closes while its input is above 2.5 V. "
"Only a changed pattern is written (about 45 ms a transfer); it is kept across restarts, and the relays keep "
"their state at the stop. \"Device\" is the module number 0..255.</p>" KEL_VENDOR_EN,
"<h2>USB VRX</h2><p>Huit relais REL1..REL8 sur le module QB704. Un relais colle tant que son entr\xC3\xA9""e d\xC3\xA9passe 2,5 V. "
"Seul un motif modifi\xC3\xA9 est \xC3\xA9""crit (environ 45 ms par transfert) ; il est conserv\xC3\xA9 d'un d\xC3\xA9marrage \xC3\xA0 l'autre "
"et les relais gardent leur \xC3\xA9tat \xC3\xA0 l'arr\xC3\xAAt. \"Appareil\" est le num\xC3\xA9ro du module 0..255.</p>" KEL_VENDOR_FR};

// The device range ends at 32 here because TUSBLINE9 overrides MaxDevice. Connector pins run
// against the output numbers, OUT0 on pin 10 down to OUT8 on pin 1, so they must not be taken for
// the bit order of the pin mask, which UsbLine9Value translates separately.
const THelpTextRegistrar kTUSBLINE9{"TUSBLINE9",
"<h2>USB-LINE9</h2><p>Neun digitale Ausg\xC3\xA4nge OUT0..OUT8 an der 17-poligen Leiste (OUT0 an Pin 10 ... OUT8 an Pin 1). "
"Sobald sich ein Ausgang \xC3\xA4ndert, werden alle neun mit einem Aufruf geschrieben; der erste Schritt jeder Simulation "
"schreibt immer. \"Ger\xC3\xA4t\" ist die Modulnummer 0..32.</p>" KEL_VENDOR_DE,
"<h2>USB-LINE9</h2><p>Nine digital outputs OUT0..OUT8 on the 17-pin connector (OUT0 on pin 10 ... OUT8 on pin 1). "
"Whenever one output changes, all nine are written in one call; the first step of every run always writes. "
"\"Device\" is the module number 0..32.</p>" KEL_VENDOR_EN,
"<h2>USB-LINE9</h2><p>Neuf sorties digitales OUT0..OUT8 sur le connecteur \xC3\xA0 17 broches (OUT0 sur la broche 10 ... OUT8 "
"sur la broche 1). D\xC3\xA8s qu'une sortie change, les neuf sont \xC3\xA9""crites en un appel ; le premier pas de chaque "
"simulation \xC3\xA9""crit toujours. \"Appareil\" est le num\xC3\xA9ro du module 0..32.</p>" KEL_VENDOR_FR};

// The text names groups of functions instead of listing the 22 entries, so it need not follow each
// change in QB704AFunctionNames. The limit of 1000 is kBufferSize. By the rule given here, a count
// of 1500 becomes 1000 when reading, and 20 when writing a $w of 20 characters.
const THelpTextRegistrar kTQB704A{"TQB704A",
"<h2>QB704A</h2><p>F\xC3\xBChrt eine gew\xC3\xA4hlte Funktion der QB704-Bibliothek aus (\"Funktion\": Speicher, EPP, Ports, I2C, "
"EEPROM, SPI), einmal bei jeder fallenden Flanke an \"|CLK\". Eing\xC3\xA4nge wa, wb, wc (ganzzahlig gerundet) und der Text $w; "
"Ausg\xC3\xA4nge ra..rd (Bytes), der Text $r und ERR (5 V, wenn der Aufruf fehlschlug). Anzahlen werden auf 0..1000 "
"begrenzt, beim Schreiben auch auf die L\xC3\xA4nge von $w.</p>" KEL_VENDOR_DE,
"<h2>QB704A</h2><p>Performs one chosen function of the QB704 library (\"Function\": memory, EPP, ports, I2C, EEPROM, SPI), "
"once on every falling edge at \"|CLK\". Inputs wa, wb, wc (rounded to integers) and the text $w; outputs ra..rd "
"(bytes), the text $r and ERR (5 V when the call failed). Counts are kept within 0..1000, and when writing also "
"within the length of $w.</p>" KEL_VENDOR_EN,
"<h2>QB704A</h2><p>Ex\xC3\xA9""cute une fonction choisie de la biblioth\xC3\xA8que QB704 (\"Fonction\" : m\xC3\xA9moire, EPP, ports, I2C, "
"EEPROM, SPI), une fois \xC3\xA0 chaque front descendant sur \"|CLK\". Entr\xC3\xA9""es wa, wb, wc (arrondies \xC3\xA0 l'entier) et le "
"texte $w ; sorties ra..rd (octets), le texte $r et ERR (5 V si l'appel a \xC3\xA9""chou\xC3\xA9). Les nombres sont limit\xC3\xA9s "
"\xC3\xA0 0..1000, et en \xC3\xA9""criture aussi \xC3\xA0 la longueur de $w.</p>" KEL_VENDOR_FR};

// The figures repeat values from the converter code: the pin limits set in TNORVEX_ADC_Port and
// the thresholds 1500 and 500 in Step. They have to change together. The plus-minus sign is split
// from the number after it, since the digit 4 would otherwise be read into the hex escape. German
// and French use a decimal comma.
const THelpTextRegistrar kTNORVEX_ADC{"TNORVEX_ADC",
"<h2>USB ADC</h2><p>12-Bit-A/D-Wandler auf dem QB704-Modul: acht Eing\xC3\xA4nge CH0..CH7 gegen Masse (-2,047..4,095 V) und vier "
"Differenzeing\xC3\xA4nge DIF01..DIF67 (\xC2\xB1" "4,095 V). Jeder Schritt wandelt einen Kanal; jeder Kanal schaltet seinen Bereich "
"selbst um (\xC3\xBC""ber 1500 Z\xC3\xA4hlwerten nach oben, unter 500 nach unten). Ein Kanal l\xC3\xA4sst sich im Pin-Dialog "
"deaktivieren: er wird \xC3\xBC""bersprungen und zeigt 0. \"REFCMP [mV]\" ist die Referenzspannung, \"Request Delay [ms]\" "
"die Pause zwischen zwei Wandlungen.</p>" KEL_VENDOR_DE,
"<h2>USB ADC</h2><p>12-bit A/D converter on the QB704 module: eight single-ended inputs CH0..CH7 (-2.047..4.095 V) and four "
"differential inputs DIF01..DIF67 (\xC2\xB1" "4.095 V). Each step converts one channel; each channel switches its own range "
"(up above 1500 counts, down below 500). A channel can be disabled in the pin dialog: it is skipped and shows 0. "
"\"REFCMP [mV]\" is the reference voltage, \"Request Delay [ms]\" the pause between two conversions.</p>" KEL_VENDOR_EN,
"<h2>USB ADC</h2><p>Convertisseur A/N 12 bits sur le module QB704 : huit entr\xC3\xA9""es asym\xC3\xA9triques CH0..CH7 "
"(-2,047..4,095 V) et quatre entr\xC3\xA9""es diff\xC3\xA9rentielles DIF01..DIF67 (\xC2\xB1" "4,095 V). Chaque pas convertit un canal ; "
"chaque canal change lui-m\xC3\xAAme de gamme (au-dessus de 1500 points vers le haut, au-dessous de 500 vers le bas). Un canal "
"peut \xC3\xAAtre d\xC3\xA9sactiv\xC3\xA9 dans le dialogue des broches : il est saut\xC3\xA9 et affiche 0. \"REFCMP [mV]\" est la tension de "
"r\xC3\xA9""f\xC3\xA9rence, \"Request Delay [ms]\" la pause entre deux conversions.</p>" KEL_VENDOR_FR};

// The examples 100 and 138.5 ohms agree with Pt100Temperature, 220 ohms with the default set in
// the port's constructor, and 99 readings with FilterLength in AfterOpen. 10000 is returned for a
// shunt count of 0 or a resistance without a solution. The degree sign takes two bytes here, while
// the pin descriptions hold it as the single byte 0xB0.
const THelpTextRegistrar kTNORVEX_ADC_PT100{"TNORVEX_ADC_PT100",
"<h2>USB ADC (PT100)</h2><p>Der A/D-Wandler des QB704-Moduls f\xC3\xBCr vier PT100-F\xC3\xBChler T1..T4 (-80..900 \xC2\xB0" "C). Jeder "
"F\xC3\xBChler liegt mit einem Messwiderstand in Reihe (\"R shunt [OHM]\" im Pin-Dialog, 220 Ohm voreingestellt); aus beiden "
"Spannungen folgt sein Widerstand und daraus die Temperatur (100 Ohm = 0 \xC2\xB0" "C, 138,5 Ohm = 100 \xC2\xB0" "C). Jeder Wert ist der "
"Median der letzten 99 Messungen; 10000 zeigt einen Messfehler.</p>" KEL_VENDOR_DE,
"<h2>USB ADC (PT100)</h2><p>The QB704 module's A/D converter for four PT100 sensors T1..T4 (-80..900 \xC2\xB0" "C). Each sensor is "
"in series with a shunt (\"R shunt [OHM]\" in the pin dialog, 220 ohms by default); both voltages give its resistance and "
"from it the temperature (100 ohms = 0 \xC2\xB0" "C, 138.5 ohms = 100 \xC2\xB0" "C). Each value is the median of the last 99 "
"readings; 10000 shows a failed measurement.</p>" KEL_VENDOR_EN,
"<h2>USB ADC (PT100)</h2><p>Le convertisseur A/N du module QB704 pour quatre sondes PT100 T1..T4 (-80..900 \xC2\xB0" "C). Chaque "
"sonde est en s\xC3\xA9rie avec une r\xC3\xA9sistance de mesure (\"R shunt [OHM]\" dans le dialogue des broches, 220 ohms par d\xC3\xA9""faut) ; "
"les deux tensions donnent sa r\xC3\xA9sistance et de l\xC3\xA0 la temp\xC3\xA9rature (100 ohms = 0 \xC2\xB0" "C, 138,5 ohms = 100 \xC2\xB0" "C). "
"Chaque valeur est la m\xC3\xA9""diane des 99 derni\xC3\xA8res mesures ; 10000 signale une mesure manqu\xC3\xA9""e.</p>" KEL_VENDOR_FR};

const THelpTextRegistrar kTNORVEX_DAC{"TNORVEX_DAC",
"<h2>USB DAC</h2><p>Zweikanaliger 12-Bit-D/A-Wandler auf dem QB704-Modul: Ausg\xC3\xA4nge A und B, 0..4,095 V in Schritten von "
"1 mV. Beide Werte werden zusammen gesendet, sobald sich einer \xC3\xA4ndert, und im ersten Schritt jeder Simulation. "
"\"Ger\xC3\xA4t\" ist die Modulnummer 0..255.</p>" KEL_VENDOR_DE,
"<h2>USB DAC</h2><p>Two-channel 12-bit D/A converter on the QB704 module: outputs A and B, 0..4.095 V in steps of 1 mV. Both "
"values are sent together whenever one changes, and in the first step of every run. \"Device\" is the module number "
"0..255.</p>" KEL_VENDOR_EN,
"<h2>USB DAC</h2><p>Convertisseur N/A 12 bits \xC3\xA0 deux canaux sur le module QB704 : sorties A et B, 0..4,095 V par pas de "
"1 mV. Les deux valeurs sont envoy\xC3\xA9""es ensemble d\xC3\xA8s que l'une change, et au premier pas de chaque simulation. "
"\"Appareil\" est le num\xC3\xA9ro du module 0..255.</p>" KEL_VENDOR_FR};

}  // namespace
