// What the ELV weather receiver and the SLA1 are for, in three languages.
#include "core/HelpText.h"

namespace {

// Type and address together select the telegrams, so two outdoor sensors at addresses 1 and 2 need
// two components, and a telegram from address 2 changes only the second one. The shared stream is
// also why the component must not claim the port for itself. Because outputs hold their values
// between telegrams, a sensor that falls silent looks like one with a steady reading. The umlauts
// and the degree sign stand in the raw literals as plain characters, unlike the byte escapes of
// the QUANCOM texts, so the file has to keep its encoding when it is saved.
const THelpTextRegistrar kTWettersensor{"TWettersensor",
R"(<h2>ELV-Wettersensor</h2>
<p>Liest die Funktelegramme einer ELV-Wetterstation über deren Empfänger an einer seriellen Schnittstelle (19200 Baud, 8 Datenbits, ungerade Parität, 2 Stoppbits). Ein Bauteil zeigt einen Sensor: im Eigenschaften-Dialog wählen Sie unter "Sensor" den Typ (Außen-, Regen-, Wind-, Innen-, Helligkeitssensor, Pyranometer oder Fernbedienung) und unter "Adresse" dessen Adresse 0..7; die Ausgänge folgen sofort der Wahl (zum Beispiel T für die Temperatur in °C, Z für den Zählerstand des Regensensors).</p>
<p>Mehrere Bauteile dürfen dieselbe COM-Schnittstelle nutzen: jedes nimmt sich aus dem gemeinsamen Datenstrom nur die Telegramme seines Sensors. Jedes Telegramm wird einmal ausgewertet, sobald es vollständig ist; bis zum nächsten behalten die Ausgänge ihre Werte. Das Programm sendet nichts an den Empfänger.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>ELV weather sensor</h2>
<p>Reads the radio telegrams of an ELV weather station through its receiver on a serial port (19200 baud, 8 data bits, odd parity, 2 stop bits). One component shows one sensor: in the options dialog choose its type under "Sensor" (outdoor, rain, wind, indoor, luminosity sensor, pyranometer or remote control) and its address 0..7 under "Adresse"; the outputs follow the choice at once (for example T for the temperature in °C, Z for the rain sensor's counter).</p>
<p>Several components may share one COM port: each takes only its own sensor's telegrams out of the common stream. Each telegram is decoded once, as soon as it is complete; the outputs keep their values until the next one. The program sends nothing to the receiver.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>Capteur météo ELV</h2>
<p>Lit les télégrammes radio d'une station météo ELV par son récepteur sur un port série (19200 bauds, 8 bits de données, parité impaire, 2 bits d'arrêt). Un composant montre un capteur : dans le dialogue des propriétés, choisissez son type sous "Capteur" (capteur extérieur, de pluie, anémomètre, capteur intérieur, de luminosité, pyranomètre ou commande) et son adresse 0..7 sous "Adresse" ; les sorties suivent aussitôt ce choix (par exemple T pour la température en °C, Z pour le compteur du capteur de pluie).</p>
<p>Plusieurs composants peuvent partager un port COM : chacun ne prend dans le flux commun que les télégrammes de son capteur. Chaque télégramme est décodé une fois, dès qu'il est complet ; les sorties gardent leurs valeurs jusqu'au suivant. Le programme n'envoie rien au récepteur.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

// Channels count from 0 and outputs from 1: channel 0 appears at SL1 and channel 3 at SL4. The raw
// value is divided by 100 and keeps its sign, so -250 gives -2.50. The device sends unasked, which
// means a dropped frame is not requested again; the output simply waits for the next frame of its
// channel. The 4 KiB limit, 4096 bytes, keeps memory bounded when line noise hides the end of a
// frame, and by keeping the last bytes it leaves the newest data in place for finding the next
// frame.
const THelpTextRegistrar kTELV_SLA1{"TELV_SLA1",
R"(<h2>ELV SLA1</h2>
<p>Liest die Rahmen, die ein ELV SLA1 von sich aus über eine serielle Schnittstelle sendet (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit; DTR an). Jeder Rahmen trägt einen Kanal 0..3 und einen vorzeichenbehafteten Wert in Hundertsteln, der am Ausgang SL1..SL4 erscheint (ein Rohwert 100 ergibt 1,00). Rahmen mit unbekanntem Kanal oder ohne Startbyte werden verworfen; ein Rahmen, der nie endet, wird auf 4 KiB begrenzt. Das Programm sendet nichts an das Gerät.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>ELV SLA1</h2>
<p>Reads the frames an ELV SLA1 sends on its own over a serial port (9600 baud, 8 data bits, no parity, 1 stop bit; DTR on). Each frame carries a channel 0..3 and a signed value in hundredths, which appears at output SL1..SL4 (a raw value of 100 gives 1.00). Frames with an unknown channel or without their start byte are dropped; a frame that never ends is held to its last 4 KiB. The program sends nothing to the device.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>ELV SLA1</h2>
<p>Lit les trames qu'un ELV SLA1 envoie de lui-même sur un port série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt ; DTR actif). Chaque trame porte un canal 0..3 et une valeur signée en centièmes, qui apparaît à la sortie SL1..SL4 (une valeur brute de 100 donne 1,00). Les trames d'un canal inconnu ou sans octet de début sont rejetées ; une trame qui ne finit jamais est limitée à ses derniers 4 Kio. Le programme n'envoie rien à l'appareil.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

}  // namespace
