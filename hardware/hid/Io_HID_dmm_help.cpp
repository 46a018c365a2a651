// What the USB multimeter is for, in three languages.
#include "core/HelpText.h"

namespace {

const THelpTextRegistrar kTHID_DMM{"THID_DMM",
R"(<h2>Multimeter am USB-Kabel (HID)</h2>
<p>Liest die Anzeige eines Multimeters, das über sein USB-Schnittstellenkabel angeschlossen ist. Die Kabel melden sich als HID-Gerät; es ist kein Treiber nötig. Im Eigenschaften-Dialog wählen Sie unter "Gerät" das Modell (M-3890D USB, VC820/840/920/940/960 am Kabel 121598, VC830/850/870 am Kabel 120317, VC1008, UNI-T UT803 und UT803-V2) und unter "Treiber [HID]" das Kabel unter den angeschlossenen HID-Geräten. Gespeichert werden Hersteller- und Produktnummer und die laufende Nummer unter gleichen Kabeln, so findet die nächste Simulation dasselbe Kabel wieder.</p>
<p>Jeder Messkanal ist ein Ausgang des Bauteils; "ERR" zeigt High, solange das Gerät nichts liefert oder Überlauf ("O.L") anzeigt. Das Kabel wird alle 200 ms abgefragt; schweigt das Gerät 30 Abfragen lang (beim VC1008 und den Kabeln 121598 20), fallen die Kanäle auf 0.</p>
<p>Unter Linux braucht der Benutzer Zugriff auf /dev/hidraw*: installieren Sie die Regeldatei "70-kelvanto-devices.rules" des Programms (siehe README).</p>)",
R"(<h2>Multimeter on its USB cable (HID)</h2>
<p>Reads the display of a multimeter connected through its USB interface cable. The cables present themselves as HID devices, so no driver is needed. In the settings dialog choose the model under "Gerät" (M-3890D USB, VC820/840/920/940/960 on cable 121598, VC830/850/870 on cable 120317, VC1008, UNI-T UT803 and UT803-V2) and the cable among the connected HID devices under "Treiber [HID]". The vendor and product ids and the running number among identical cables are stored, so the next run finds the same cable again.</p>
<p>Each measuring channel is an output of the component; "ERR" is high while the meter delivers nothing or shows overload ("O.L"). The cable is polled every 200 ms; when the meter stays silent for 30 polls (20 for the VC1008 and the 121598 cables) the channels drop to 0.</p>
<p>On Linux the user needs access to /dev/hidraw*: install the program's rules file "70-kelvanto-devices.rules" (see the README).</p>)",
R"(<h2>Multimètre sur câble USB (HID)</h2>
<p>Lit l'affichage d'un multimètre relié par son câble d'interface USB. Les câbles se présentent comme des périphériques HID ; aucun pilote n'est nécessaire. Dans le dialogue des propriétés, choisissez le modèle sous "Gerät" (M-3890D USB, VC820/840/920/940/960 sur le câble 121598, VC830/850/870 sur le câble 120317, VC1008, UNI-T UT803 et UT803-V2) et le câble parmi les périphériques HID branchés sous "Treiber [HID]". Les numéros de fabricant et de produit et le rang parmi des câbles identiques sont enregistrés : la simulation suivante retrouve le même câble.</p>
<p>Chaque canal de mesure est une sortie du composant ; "ERR" est à l'état haut tant que l'appareil ne livre rien ou affiche un dépassement ("O.L"). Le câble est interrogé toutes les 200 ms ; si l'appareil reste muet 30 interrogations (20 pour le VC1008 et les câbles 121598), les canaux retombent à 0.</p>
<p>Sous Linux, l'utilisateur doit pouvoir accéder à /dev/hidraw* : installez le fichier de règles "70-kelvanto-devices.rules" du programme (voir le README).</p>)"};

}  // namespace
