// The page on the meters whose telegrams carry digit codes, display segments or packed digits:
// which models, how each is wired and read, and what its outputs show, in three languages.
#include "core/HelpText.h"

namespace {

// Constructing this object is what hands over the page number, the titles and the bodies; nothing
// else in the file refers to it. Titles and bodies both come in the order German, English, French,
// so a changed table row or sentence has to be changed in three places. The line settings repeat
// what the decoders fix in code, and nothing ties the two together. Each body is a raw string that
// ends at the first closing parenthesis directly followed by a double quote, so the text must not
// contain that pair. The sample reading is 0.123 times 0.001, which gives 0.000123.
const THelpPageRegistrar kMeterCodes(
    36010, "Multimeter: Ziffern-, Segment- und BCD-Modelle", "Multimeters: digit-code, segment and BCD models",
    "Multimètres : modèles à codes de chiffres, à segments et BCD",
    R"(<p>Diese Modelle wählen Sie im Multimeter-Bauteil (DMM, COM) unter "Gerät". Sie senden ihre Anzeige von selbst, außer "UT70D" (wird nach jedem Telegramm mit dem Byte 89h gefragt) und "MS-1280" (wird mit "D" gefragt). Baudrate und Datenformat stellt das Modell selbst ein; DTR ist an, RTS aus, so wie die Kabel dieser Geräte ihren Strom beziehen.</p>
<table>
<tr><th>Gerät</th><th>Leitung</th><th>Ausgänge</th></tr>
<tr><td>"VC 850", "VC 830"</td><td>2400, 8, ungerade, 1</td><td>Messwert, "OL"</td></tr>
<tr><td>"VC 870"</td><td>9600, 8, keine, 1</td><td>Hauptanzeige, Nebenanzeige, "OL"</td></tr>
<tr><td>"UT70B"</td><td>2400, 7, ungerade, 1</td><td>Messwert, "OL"</td></tr>
<tr><td>"UT803", "UT803-V2"</td><td>19200, 7, ungerade (V2: keine), 1</td><td>Messwert, "OL"</td></tr>
<tr><td>"UT70D"</td><td>9600, 8, keine, 1</td><td>Messwert, "OL"</td></tr>
<tr><td>"VC 920", "VC 940", "VC 960"</td><td>2400, 8, keine, 1</td><td>Messwert</td></tr>
<tr><td>"Benning MM10"</td><td>19200, 8, keine, 1</td><td>Messwert</td></tr>
<tr><td>"DPM821", "DPM822" (Einbauinstrument)</td><td>2400, 7, ungerade, 1</td><td>Messwert</td></tr>
<tr><td>"VC 820", "VC 840", "UT60E"</td><td>2400, 8, keine, 1</td><td>Messwert</td></tr>
<tr><td>"VA18B", "DT 4000 ZC"</td><td>2400, 8, keine, 1</td><td>Messwert</td></tr>
<tr><td>"VC 608"</td><td>9600, 7, keine, 1</td><td>Messwert</td></tr>
<tr><td>"MS-1280"</td><td>9600, 8, keine, 1</td><td>Hauptanzeige, Nebenanzeige, "OL"</td></tr>
</table>
<p>Jeder Messwert erscheint in der Einheit ohne Präfix: 0,123 mV ergibt 0,000123. "OL" ist 5, wenn das Gerät Überlauf meldet; die Anzeige zeigt dann "O.L" und "ERR" ist ebenfalls 5. Nach einem Wechsel des Messbereichs zeigen "VC 870" und "VC 608" den Wert ab dem zweiten Telegramm, damit kein Wert mit falschem Komma durchrutscht. Ein verstümmeltes oder zu kurzes Telegramm ändert nichts. Die Anzeigetexte von "Benning MM10", "VA18B" und "DT 4000 ZC" verwenden die Tausender- und Dezimaltrennzeichen Ihrer Spracheinstellung ("12,340 KOhm").</p>
<p>Beispielprojekt: Multimeter_Ziffern_Segmente.prj.</p>)",
    R"(<p>Choose these models in the multimeter component (DMM, COM) under "Device". They send their display on their own, except "UT70D" (asked with the byte 89h after every telegram) and "MS-1280" (asked with "D"). The model sets its own baud rate and data format; DTR is on and RTS off, as the cables of these meters draw their power.</p>
<table>
<tr><th>Device</th><th>Line</th><th>Outputs</th></tr>
<tr><td>"VC 850", "VC 830"</td><td>2400, 8, odd, 1</td><td>reading, "OL"</td></tr>
<tr><td>"VC 870"</td><td>9600, 8, none, 1</td><td>main display, secondary display, "OL"</td></tr>
<tr><td>"UT70B"</td><td>2400, 7, odd, 1</td><td>reading, "OL"</td></tr>
<tr><td>"UT803", "UT803-V2"</td><td>19200, 7, odd (V2: none), 1</td><td>reading, "OL"</td></tr>
<tr><td>"UT70D"</td><td>9600, 8, none, 1</td><td>reading, "OL"</td></tr>
<tr><td>"VC 920", "VC 940", "VC 960"</td><td>2400, 8, none, 1</td><td>reading</td></tr>
<tr><td>"Benning MM10"</td><td>19200, 8, none, 1</td><td>reading</td></tr>
<tr><td>"DPM821", "DPM822" (panel meter)</td><td>2400, 7, odd, 1</td><td>reading</td></tr>
<tr><td>"VC 820", "VC 840", "UT60E"</td><td>2400, 8, none, 1</td><td>reading</td></tr>
<tr><td>"VA18B", "DT 4000 ZC"</td><td>2400, 8, none, 1</td><td>reading</td></tr>
<tr><td>"VC 608"</td><td>9600, 7, none, 1</td><td>reading</td></tr>
<tr><td>"MS-1280"</td><td>9600, 8, none, 1</td><td>main display, secondary display, "OL"</td></tr>
</table>
<p>Every reading comes in its unit without prefix: 0.123 mV gives 0.000123. "OL" is 5 when the meter reports overrange; the display then shows "O.L" and "ERR" is 5 as well. After a range change "VC 870" and "VC 608" show the value from the second telegram on, so that no value with a misplaced point slips through. A garbled or short telegram changes nothing. The display texts of "Benning MM10", "VA18B" and "DT 4000 ZC" use the thousands and decimal separators of your locale ("12.340 KOhm").</p>
<p>Example project: Multimeters_digits_segments.prj.</p>)",
    R"(<p>Choisissez ces modèles dans le composant multimètre (DMM, COM) sous "Appareil". Ils envoient leur affichage d'eux-mêmes, sauf "UT70D" (interrogé par l'octet 89h après chaque télégramme) et "MS-1280" (interrogé par "D"). Le modèle règle lui-même sa vitesse et son format ; DTR est actif et RTS inactif, car les câbles de ces appareils en tirent leur courant.</p>
<table>
<tr><th>Appareil</th><th>Ligne</th><th>Sorties</th></tr>
<tr><td>"VC 850", "VC 830"</td><td>2400, 8, impaire, 1</td><td>mesure, "OL"</td></tr>
<tr><td>"VC 870"</td><td>9600, 8, aucune, 1</td><td>affichage principal, affichage secondaire, "OL"</td></tr>
<tr><td>"UT70B"</td><td>2400, 7, impaire, 1</td><td>mesure, "OL"</td></tr>
<tr><td>"UT803", "UT803-V2"</td><td>19200, 7, impaire (V2 : aucune), 1</td><td>mesure, "OL"</td></tr>
<tr><td>"UT70D"</td><td>9600, 8, aucune, 1</td><td>mesure, "OL"</td></tr>
<tr><td>"VC 920", "VC 940", "VC 960"</td><td>2400, 8, aucune, 1</td><td>mesure</td></tr>
<tr><td>"Benning MM10"</td><td>19200, 8, aucune, 1</td><td>mesure</td></tr>
<tr><td>"DPM821", "DPM822" (indicateur encastrable)</td><td>2400, 7, impaire, 1</td><td>mesure</td></tr>
<tr><td>"VC 820", "VC 840", "UT60E"</td><td>2400, 8, aucune, 1</td><td>mesure</td></tr>
<tr><td>"VA18B", "DT 4000 ZC"</td><td>2400, 8, aucune, 1</td><td>mesure</td></tr>
<tr><td>"VC 608"</td><td>9600, 7, aucune, 1</td><td>mesure</td></tr>
<tr><td>"MS-1280"</td><td>9600, 8, aucune, 1</td><td>affichage principal, affichage secondaire, "OL"</td></tr>
</table>
<p>Chaque mesure est donnée dans son unité sans préfixe : 0,123 mV donne 0,000123. "OL" vaut 5 quand l'appareil signale un dépassement ; l'affichage montre alors "O.L" et "ERR" vaut 5 aussi. Après un changement de calibre, "VC 870" et "VC 608" montrent la valeur à partir du deuxième télégramme, afin qu'aucune valeur à la virgule mal placée ne passe. Un télégramme tronqué ou brouillé ne change rien. Les textes d'affichage de "Benning MM10", "VA18B" et "DT 4000 ZC" utilisent les séparateurs de milliers et de décimales de vos réglages régionaux ("12,340 KOhm").</p>
<p>Projet d'exemple : Multimetres_chiffres_segments.prj.</p>)");

}  // namespace
