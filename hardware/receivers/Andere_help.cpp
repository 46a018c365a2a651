// What the ChromoFlex frame sender and the IBP interface are for, in three languages.
#include "core/HelpText.h"

namespace {

// The two replacements keep 0xCA unique to the start of a frame, so a receiver can find the next
// frame after lost bytes. 0xCB has to be replaced as well, because it introduces a replacement:
// the data bytes CA 41 CB travel as CB 00 41 CB 01. The limits are those of the number widths:
// 16777215 is the largest 24-bit address, 255 the largest command byte and 65535 the largest
// 16-bit length. Out-of-range numbers are held to the nearest limit, not wrapped, so an address of
// 16777216 is sent as 16777215.
const THelpTextRegistrar kTChromoFlex{"TChromoFlex",
R"(<h2>ChromoFlex</h2>
<p>Sendet Rahmen des USP3-Protokolls an ChromoFlex-Lichtsteuerungen über eine serielle Schnittstelle (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Bei jeder fallenden Flanke am Eingang CLK geht ein Rahmen hinaus: Startbyte 0xCA, die Adresse ADR (24 Bit, auf 0..16777215 begrenzt), die Länge der Daten, der Befehl CMD (auf 0..255 begrenzt), der Text am Eingang $DTA und eine CRC-16. Die Bytes 0xCA und 0xCB nach dem Startbyte werden als CB 00 und CB 01 gesendet. Ein Text über 65535 Zeichen wird auf diese Länge gekürzt. Antworten werden nicht gelesen.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>ChromoFlex</h2>
<p>Sends frames of the USP3 protocol to ChromoFlex light controllers over a serial port (9600 baud, 8 data bits, no parity, 1 stop bit). On every falling edge at input CLK one frame goes out: start byte 0xCA, the address ADR (24 bits, held to 0..16777215), the length of the data, the command CMD (held to 0..255), the text at input $DTA and a CRC-16. The bytes 0xCA and 0xCB after the start byte are sent as CB 00 and CB 01. A text of more than 65535 characters is cut to that length. Answers are not read.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>ChromoFlex</h2>
<p>Envoie des trames du protocole USP3 aux contrôleurs de lumière ChromoFlex sur un port série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). À chaque front descendant de l'entrée CLK part une trame : octet de début 0xCA, l'adresse ADR (24 bits, limitée à 0..16777215), la longueur des données, la commande CMD (limitée à 0..255), le texte de l'entrée $DTA et un CRC-16. Les octets 0xCA et 0xCB après l'octet de début sont envoyés comme CB 00 et CB 01. Un texte de plus de 65535 caractères est coupé à cette longueur. Les réponses ne sont pas lues.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

const THelpTextRegistrar kTIBP{"TIBP",
R"(<h2>IBP</h2>
<p>Liest ein IBP-Messgerät an einer seriellen Schnittstelle (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Beim Start wartet das Bauteil eine halbe Sekunde und schaltet dann die Messung ein ("HDMCMO"); danach fordert es mit "hdm" jeweils eine Zeile an. Eine Zeile trägt die Kanalwerte durch "/" getrennt; Kanäle ohne Feld erhalten 0, überzählige Felder werden übergangen. Die Zahl der Kanäle (1..40) stellen Sie unter "Kanäle" ein. Kommt fünf Sekunden lang keine Zeile, schaltet ein Wächter die Messung aus ("HDMCMF") und eine halbe Sekunde später wieder ein; die Schaltung läuft dabei weiter. Beim Stopp wird die Messung ausgeschaltet.</p>
<p>Beispielprojekt: Empfaenger_und_Module.prj.</p>)",
R"(<h2>IBP</h2>
<p>Reads an IBP measuring device on a serial port (9600 baud, 8 data bits, no parity, 1 stop bit). At the start the component waits half a second and then switches the measurement on ("HDMCMO"); after that it asks for one line at a time with "hdm". A line carries the channel values separated by "/"; channels without a field get 0, surplus fields are passed over. Set the number of channels (1..40) under "Kanäle". When no line comes for five seconds, a watchdog switches the measurement off ("HDMCMF") and on again half a second later; the circuit goes on running meanwhile. At the stop the measurement is switched off.</p>
<p>Example project: Receivers_and_modules.prj.</p>)",
R"(<h2>IBP</h2>
<p>Lit un appareil de mesure IBP sur un port série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Au démarrage, le composant attend une demi-seconde puis met la mesure en marche ("HDMCMO") ; ensuite il demande une ligne à la fois par "hdm". Une ligne porte les valeurs des canaux séparées par "/" ; les canaux sans champ reçoivent 0, les champs en trop sont ignorés. Réglez le nombre de canaux (1..40) sous "Canaux". Si aucune ligne n'arrive pendant cinq secondes, un chien de garde arrête la mesure ("HDMCMF") et la remet en marche une demi-seconde plus tard ; le circuit continue de tourner pendant ce temps. À l'arrêt, la mesure est arrêtée.</p>
<p>Projet d'exemple : Recepteurs_et_modules.prj.</p>)"};

}  // namespace
