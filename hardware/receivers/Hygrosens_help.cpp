// What the HygroSens sensor systems are for, in three languages.
#include "core/HelpText.h"

namespace {

// Hands the help pages of three receiver keys to THelpTextRegistrar constructors, each page as an
// HTML fragment in German, English and French, in that order. The objects sit in an unnamed
// namespace, so no other source file can refer to them by name; they act through their
// constructors, which run as part of static initialisation. A change in a receiver's behaviour has
// to be carried into three texts here, because nothing ties them to the code. Characters such as ä
// and ° are typed directly, while the receivers' pin names use single-byte escapes such as \xE4,
// so text cannot be copied between the two unchanged.
const THelpTextRegistrar kTHT_Temp16{"THT_Temp16",
R"(<h2>HYGROSENS Temperatursystem</h2>
<p>Liest die Textzeilen eines HYGROSENS-Temperatursystems an einer seriellen Schnittstelle (4800 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Jeder Sensor meldet sich mit einer "I"-Zeile und seinem 12-stelligen Kenncode und sendet dann "V"-Zeilen mit seiner Temperatur in °C. Ein neuer Sensor belegt den ersten freien Kanal; der Kanal trägt danach "#" und den Code in seiner Beschreibung und behält ihn über Läufe hinweg. Im Pin-Dialog können Sie eine Zuordnung selbst eintragen oder löschen. Die Zahl der Kanäle (1..64) stellen Sie unter "Kanäle" ein; die Pins folgen sofort.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>HYGROSENS temperature system</h2>
<p>Reads the text lines of a HYGROSENS temperature system on a serial port (4800 baud, 8 data bits, no parity, 1 stop bit). Each sensor announces itself with an "I" line and its 12-character identification code and then sends "V" lines with its temperature in °C. A new sensor takes the first free channel; that channel then carries "#" and the code in its description and keeps it across runs. In the pin dialog you may enter or delete an assignment yourself. Set the number of channels (1..64) under "Kanäle"; the pins follow at once.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>Système de température HYGROSENS</h2>
<p>Lit les lignes de texte d'un système de température HYGROSENS sur un port série (4800 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Chaque capteur s'annonce par une ligne "I" et son code d'identification de 12 caractères, puis envoie des lignes "V" avec sa température en °C. Un nouveau capteur prend le premier canal libre ; ce canal porte ensuite "#" et le code dans sa description et le garde d'une simulation à l'autre. Dans le dialogue des broches, vous pouvez saisir ou effacer une affectation vous-même. Réglez le nombre de canaux (1..64) sous "Canaux" ; les broches suivent aussitôt.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

// The scalings are part of the text in each language: a raw 2150 on channel 01 reads 2150 / 100 =
// 21.5 °C, and a raw 9000 on channel 02 reads 9000 / 200 = 45 %. The humidity output is called F
// in the German text and H in the other two, so a renamed pin has to be followed language by
// language. Each raw string ends at the first closing parenthesis that is directly followed by a
// quotation mark; quoted words and bracketed remarks may stand in the text, but that pair may not.
const THelpTextRegistrar kTHT_Feuchte{"THT_Feuchte",
R"(<h2>HYGROSENS Feuchte-Temperatursensor</h2>
<p>Liest die Textzeilen eines HYGROSENS-Feuchte- und Temperatursensors an einer seriellen Schnittstelle (4800 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Eine "V"-Zeile mit Kanal 01 setzt den Ausgang T (Temperatur in °C, Rohwert durch 100), eine mit Kanal 02 den Ausgang F (relative Feuchte in %, Rohwert durch 200). Andere Zeilen werden übergangen. Die beiden Kanäle stehen fest; das Programm sendet nichts an den Sensor.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>HYGROSENS humidity-temperature sensor</h2>
<p>Reads the text lines of a HYGROSENS humidity and temperature sensor on a serial port (4800 baud, 8 data bits, no parity, 1 stop bit). A "V" line of channel 01 sets output T (temperature in °C, raw value divided by 100), one of channel 02 sets output H (relative humidity in %, raw value divided by 200). Other lines are passed over. The two channels are fixed; the program sends nothing to the sensor.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>Capteur humidité-température HYGROSENS</h2>
<p>Lit les lignes de texte d'un capteur d'humidité et de température HYGROSENS sur un port série (4800 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Une ligne "V" du canal 01 règle la sortie T (température en °C, valeur brute divisée par 100), une ligne du canal 02 la sortie H (humidité relative en %, valeur brute divisée par 200). Les autres lignes sont ignorées. Les deux canaux sont fixes ; le programme n'envoie rien au capteur.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

// Channels 01..09 are matched by nine outputs: TA, TD, RH and AH, then L1 to L4, then PA, which is
// 4 + 4 + 1 = 9. The text promises one decoded line per step, so when five lines arrive together
// the fifth shows four steps after the first. PA is given in Pa, not hPa, so ordinary air pressure
// reads near 101325. The example project's file name is translated as well: each language names a
// different .prj file.
const THelpTextRegistrar kTHT_Wetter{"THT_Wetter",
R"(<h2>HYGROSENS Wetter</h2>
<p>Liest die Textzeilen einer HYGROSENS-Wetterstation an einer seriellen Schnittstelle (4800 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Jede "V"-Zeile trägt einen Kanal 01..09: Lufttemperatur TA und Taupunkt TD in °C, relative Feuchte RH in %, absolute Feuchte AH in g/m³, vier Licht- oder Hilfseingänge L1..L4 und den Luftdruck PA in Pa (eine Gleitkommazahl, gerundet). Kommen mehrere Zeilen auf einmal, wird in jedem Schritt eine ausgewertet, auch wenn nichts Neues eintrifft.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>HYGROSENS weather</h2>
<p>Reads the text lines of a HYGROSENS weather station on a serial port (4800 baud, 8 data bits, no parity, 1 stop bit). Each "V" line carries a channel 01..09: air temperature TA and dew point TD in °C, relative humidity RH in %, absolute humidity AH in g/m³, four light or auxiliary inputs L1..L4 and the air pressure PA in Pa (a floating-point number, rounded). When several lines arrive at once, one is decoded in every step, also when nothing new arrives.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>HYGROSENS météo</h2>
<p>Lit les lignes de texte d'une station météo HYGROSENS sur un port série (4800 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Chaque ligne "V" porte un canal 01..09 : température de l'air TA et point de rosée TD en °C, humidité relative RH en %, humidité absolue AH en g/m³, quatre entrées de lumière ou auxiliaires L1..L4 et la pression de l'air PA en Pa (un nombre à virgule flottante, arrondi). Quand plusieurs lignes arrivent ensemble, une est décodée à chaque pas, même si rien de nouveau n'arrive.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

}  // namespace
