// What the serial multimeter interface and its balance, instrument and panel-meter forms are
// for, in three languages.
#include "core/HelpText.h"

namespace {

#define KEL_DMM_COM_DE \
  "<p>Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in \"Settings/Devices.ini\" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>. Das Gerät wird nur während der Simulation geöffnet. Liefert es nichts (nicht angeschlossen, keine COM-Nummer), läuft die Simulation weiter und \"ERR\" zeigt High.</p>"
#define KEL_DMM_COM_EN \
  "<p>Which device a COM number means on this computer is set once in \"Settings/Devices.ini\" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>. The device is opened only while the simulation runs. When it delivers nothing (not connected, no COM number), the run goes on and \"ERR\" shows high.</p>"
#define KEL_DMM_COM_FR \
  "<p>Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans \"Settings/Devices.ini\" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code>. Le périphérique n'est ouvert que pendant la simulation. S'il ne livre rien (pas branché, pas de numéro COM), la simulation continue et \"ERR\" est à l'état haut.</p>"

const THelpTextRegistrar kTDMMInterface{"TDMMInterface",
R"(<h2>Multimeter an der seriellen Schnittstelle</h2>
<p>Liest die Anzeige eines Multimeters mit serieller Schnittstelle. Im Eigenschaften-Dialog wählen Sie unter "Gerät" das Modell (zum Beispiel "M 3610 D", "ME-32", "GDM 703", "VC 650", "LX 1108") und unter "COM" die Schnittstelle; Baudrate und Datenformat stellt das Modell selbst ein. Während einer Simulation oder in einem kompilierten Programm lässt sich das Modell nicht ändern.</p>
<p>Ausgänge: ein Ausgang je Messkanal des Modells, der Messwert in der Einheit ohne Präfix (ein Wert in mV erscheint in V). Viele Modelle haben zusätzlich "OL" (Überlauf, 5 bei Überschreitung des Messbereichs; der Messkanal behält dann seinen letzten Wert). Der letzte Ausgang "ERR" ist 5, solange das Gerät nichts liefert (2 Sekunden ohne Telegramm) oder die Anzeige "O.L" zeigt. Nach zwei stillen Perioden werden alle Kanäle 0.</p>
)" KEL_DMM_COM_DE R"(<p>Beispielprojekt: Multimeter.prj.</p>)",
R"(<h2>Multimeter on the serial port</h2>
<p>Reads the display of a multimeter with a serial interface. In the options dialog choose the model under "Device" (for example "M 3610 D", "ME-32", "GDM 703", "VC 650", "LX 1108") and the port under "COM"; the model sets its own baud rate and data format. During a run or in a compiled program the model cannot be changed.</p>
<p>Outputs: one output per measuring channel of the model, the reading in its unit without prefix (a value in mV appears in V). Many models also have "OL" (overrange, 5 when the range is exceeded; the measuring channel then keeps its last value). The last output "ERR" is 5 while the meter delivers nothing (2 seconds without a telegram) or its display shows "O.L". After two silent periods every channel becomes 0.</p>
)" KEL_DMM_COM_EN R"(<p>Example project: Multimeter.prj.</p>)",
R"(<h2>Multimètre sur le port série</h2>
<p>Lit l'affichage d'un multimètre doté d'une interface série. Dans le dialogue des propriétés, choisissez le modèle sous "Appareil" (par exemple "M 3610 D", "ME-32", "GDM 703", "VC 650", "LX 1108") et le port sous "COM" ; le modèle règle lui-même la vitesse et le format des données. Pendant une simulation ou dans un programme compilé, le modèle ne peut pas être changé.</p>
<p>Sorties : une sortie par canal de mesure du modèle, la valeur dans son unité sans préfixe (une valeur en mV apparaît en V). Beaucoup de modèles ont en plus "OL" (dépassement, 5 quand la gamme est dépassée ; le canal de mesure garde alors sa dernière valeur). La dernière sortie "ERR" vaut 5 tant que l'appareil ne livre rien (2 secondes sans télégramme) ou que son affichage montre "O.L". Après deux périodes silencieuses, tous les canaux passent à 0.</p>
)" KEL_DMM_COM_FR R"(<p>Projet d'exemple : Multimetre.prj.</p>)"};

const THelpTextRegistrar kTSartoriusInterface{"TSartoriusInterface",
R"(<h2>Sartorius-Waage</h2>
<p>Liest das Gewicht einer Sartorius-Waage über die serielle Schnittstelle (1200 Baud, 7 Datenbits, ungerade Parität). Die Waage wird nach jedem Telegramm mit ihrem Druckbefehl neu gefragt. Im Eigenschaften-Dialog wählen Sie die COM-Schnittstelle.</p>
<p>Ausgänge: "Z" ist der angezeigte Wert mit Vorzeichen; "RDY" ist 5, wenn die Waage eine Einheit mitsendet, was sie nur bei ruhigem (stabilem) Gewicht tut, sonst 0; "ERR" ist 5, solange die Waage nichts liefert.</p>
)" KEL_DMM_COM_DE,
R"(<h2>Sartorius scale</h2>
<p>Reads the weight of a Sartorius balance over the serial port (1200 baud, 7 data bits, odd parity). The balance is asked again with its print command after every telegram. Choose the COM port in the options dialog.</p>
<p>Outputs: "Z" is the displayed value with its sign; "RDY" is 5 when the balance sends a unit, which it does only for a steady (stable) weight, else 0; "ERR" is 5 while the balance delivers nothing.</p>
)" KEL_DMM_COM_EN,
R"(<h2>Balance Sartorius</h2>
<p>Lit le poids d'une balance Sartorius par le port série (1200 bauds, 7 bits de données, parité impaire). La balance est interrogée de nouveau avec sa commande d'impression après chaque télégramme. Choisissez le port COM dans le dialogue des propriétés.</p>
<p>Sorties : "Z" est la valeur affichée avec son signe ; "RDY" vaut 5 quand la balance envoie une unité, ce qu'elle ne fait que pour un poids stable, sinon 0 ; "ERR" vaut 5 tant que la balance ne livre rien.</p>
)" KEL_DMM_COM_FR};

const THelpTextRegistrar kTHygrotecInterface{"THygrotecInterface",
R"(<h2>HYGROSENS-Messgeräte</h2>
<p>Liest Messgeräte, die ihren Messwert als Textzeile über die serielle Schnittstelle senden: Hygrometer 8711 (Kanal 1 relative Feuchte in %, Kanal 2 Temperatur), Anemometer 8903 (zwei Kanäle), Thermometer 8851 (ein Kanal) und 8856 (zwei Kanäle) sowie Manometer, Schallpegel- und pH/mV-Messer (die erste Zahl der Zeile). Modell und COM-Schnittstelle wählen Sie im Eigenschaften-Dialog.</p>
<p>Die Geräte senden von selbst; Hygrometer und Anemometer gelten nach 3 Sekunden ohne Zeile als nicht liefernd ("ERR" 5), die übrigen nach 2 Sekunden.</p>
)" KEL_DMM_COM_DE,
R"(<h2>HYGROSENS meters</h2>
<p>Reads instruments that send their reading as a text line over the serial port: Hygrometer 8711 (channel 1 relative humidity in %, channel 2 temperature), Anemometer 8903 (two channels), Thermometer 8851 (one channel) and 8856 (two channels), and manometers, sound level and pH/mV meters (the first number of the line). Choose the model and the COM port in the options dialog.</p>
<p>The instruments send on their own; the hygrometer and the anemometer count as not delivering after 3 seconds without a line ("ERR" 5), the others after 2 seconds.</p>
)" KEL_DMM_COM_EN,
R"(<h2>Vumètres HYGROSENS</h2>
<p>Lit des instruments qui envoient leur mesure comme ligne de texte par le port série : hygromètre 8711 (canal 1 humidité relative en %, canal 2 température), anémomètre 8903 (deux canaux), thermomètre 8851 (un canal) et 8856 (deux canaux), ainsi que manomètres, sonomètres et pH/mV-mètres (le premier nombre de la ligne). Choisissez le modèle et le port COM dans le dialogue des propriétés.</p>
<p>Les instruments envoient d'eux-mêmes ; l'hygromètre et l'anémomètre sont considérés comme muets après 3 secondes sans ligne ("ERR" 5), les autres après 2 secondes.</p>
)" KEL_DMM_COM_FR};

const THelpTextRegistrar kTTrumeter{"TTrumeter",
R"(<h2>Trumeter-Einbaumessgerät</h2>
<p>Liest die Anzeige eines Trumeter-Einbaumessgeräts DPM821 oder DPM822 über die serielle Schnittstelle. Modell und COM-Schnittstelle wählen Sie im Eigenschaften-Dialog.</p>
<p>Ausgänge: der angezeigte Wert und "ERR", das 5 ist, solange das Gerät nichts liefert (2 Sekunden ohne Telegramm). Nach zwei stillen Perioden wird der Wert 0.</p>
)" KEL_DMM_COM_DE,
R"(<h2>Trumeter panel meter</h2>
<p>Reads the display of a Trumeter panel meter DPM821 or DPM822 over the serial port. Choose the model and the COM port in the options dialog.</p>
<p>Outputs: the displayed value and "ERR", which is 5 while the meter delivers nothing (2 seconds without a telegram). After two silent periods the value becomes 0.</p>
)" KEL_DMM_COM_EN,
R"(<h2>Indicateur encastrable Trumeter</h2>
<p>Lit l'affichage d'un indicateur encastrable Trumeter DPM821 ou DPM822 par le port série. Choisissez le modèle et le port COM dans le dialogue des propriétés.</p>
<p>Sorties : la valeur affichée et "ERR", qui vaut 5 tant que l'appareil ne livre rien (2 secondes sans télégramme). Après deux périodes silencieuses, la valeur passe à 0.</p>
)" KEL_DMM_COM_FR};

}  // namespace
