// What the COM components and the user-defined serial interface are for, in three languages.
#include "core/HelpText.h"

namespace {

const THelpTextRegistrar kTComByteSenden{"TComByteSenden",
R"(<h2>Senden</h2>
<p>Ein Sender sendet bei jeder fallenden Flanke seines Eingangs "|SND" (von High nach Low) einmal; der erste Schritt einer Simulation zählt nie als Flanke. Präfix und Suffix ("Rahmen") sind Bytefolgen, die vor und nach den Daten gesendet werden; neue Bytefolgen-, Zahl- und String-Sender enden mit "13 10" (Wagenrücklauf, Zeilenvorschub).</p>
<ul>
<li><b>Byte senden</b> (CBS): die Eingänge DO0..DO7 bilden ein Byte (Bit i gesetzt, wenn DOi über 2,5 V liegt).</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Sending</h2>
<p>A sender sends once on every falling edge of its input "|SND" (high to low); the first step of a run never counts as an edge. Prefix and suffix ("Frame") are byte sequences sent before and after the data; new sequence, value and string senders end with "13 10" (carriage return, line feed).</p>
<ul>
<li><b>Send byte</b> (CBS): inputs DO0..DO7 form one byte (bit i set when DOi is above 2.5 V).</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Envoi</h2>
<p>Un émetteur envoie une fois à chaque front descendant de son entrée "|SND" (du niveau haut au niveau bas) ; le premier pas d'une simulation ne compte jamais comme front. Préfixe et suffixe ("Cadre") sont des séquences d'octets envoyées avant et après les données ; les nouveaux émetteurs de séquence, de valeur et de chaîne finissent par "13 10" (retour chariot, saut de ligne).</p>
<ul>
<li><b>Envoyer octet</b> (CBS) : les entrées DO0..DO7 forment un octet (bit i à 1 si DOi dépasse 2,5 V).</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComBytefolgeSenden{"TComBytefolgeSenden",
R"(<h2>Senden</h2>
<p>Ein Sender sendet bei jeder fallenden Flanke seines Eingangs "|SND" (von High nach Low) einmal; der erste Schritt einer Simulation zählt nie als Flanke. Präfix und Suffix ("Rahmen") sind Bytefolgen, die vor und nach den Daten gesendet werden; neue Bytefolgen-, Zahl- und String-Sender enden mit "13 10" (Wagenrücklauf, Zeilenvorschub).</p>
<ul>
<li><b>Bytefolge senden</b> (CTS): die Eingänge DS0..DS7 wählen eine von 256 Bytefolgen, festgelegt im Dialog "Abfolgen". Eine Folge ergibt höchstens 255 Bytes.</li>
</ul>
<h2>Bytefolgen</h2>
<p>Durch Leerzeichen getrennte Werte: ein Text in Anführungszeichen ("Hallo"), ein Byte hexadezimal mit "$" ($0D) oder dezimal (13). Beispiel: <code>"AB" $0D 10</code> ergibt 41 42 0D 0A.</p>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Sending</h2>
<p>A sender sends once on every falling edge of its input "|SND" (high to low); the first step of a run never counts as an edge. Prefix and suffix ("Frame") are byte sequences sent before and after the data; new sequence, value and string senders end with "13 10" (carriage return, line feed).</p>
<ul>
<li><b>Send sequence</b> (CTS): inputs DS0..DS7 choose one of 256 byte sequences, defined in the "Sequences" dialog. A sequence may give at most 255 bytes.</li>
</ul>
<h2>Byte sequences</h2>
<p>Tokens separated by blanks: a text in double quotes ("Hello"), a hexadecimal byte with "$" ($0D) or a decimal byte (13). Example: <code>"AB" $0D 10</code> gives 41 42 0D 0A.</p>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Envoi</h2>
<p>Un émetteur envoie une fois à chaque front descendant de son entrée "|SND" (du niveau haut au niveau bas) ; le premier pas d'une simulation ne compte jamais comme front. Préfixe et suffixe ("Cadre") sont des séquences d'octets envoyées avant et après les données ; les nouveaux émetteurs de séquence, de valeur et de chaîne finissent par "13 10" (retour chariot, saut de ligne).</p>
<ul>
<li><b>Envoyer séquence</b> (CTS) : les entrées DS0..DS7 choisissent une des 256 séquences, définies dans le dialogue "Séquences". Une séquence donne au plus 255 octets.</li>
</ul>
<h2>Séquences d'octets</h2>
<p>Valeurs séparées par des espaces : un texte entre guillemets ("Hello"), un octet hexadécimal avec "$" ($0D) ou décimal (13). Exemple : <code>"AB" $0D 10</code> donne 41 42 0D 0A.</p>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComZahlSenden{"TComZahlSenden",
R"(<h2>Senden</h2>
<p>Ein Sender sendet bei jeder fallenden Flanke seines Eingangs "|SND" (von High nach Low) einmal; der erste Schritt einer Simulation zählt nie als Flanke. Präfix und Suffix ("Rahmen") sind Bytefolgen, die vor und nach den Daten gesendet werden; neue Bytefolgen-, Zahl- und String-Sender enden mit "13 10" (Wagenrücklauf, Zeilenvorschub).</p>
<ul>
<li><b>Zahl senden</b> (CVS): der Wert an "Z", wie das Zahlenformat ihn schreibt, höchstens 30 Zeichen.</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Sending</h2>
<p>A sender sends once on every falling edge of its input "|SND" (high to low); the first step of a run never counts as an edge. Prefix and suffix ("Frame") are byte sequences sent before and after the data; new sequence, value and string senders end with "13 10" (carriage return, line feed).</p>
<ul>
<li><b>Send value</b> (CVS): the value at "Z" as the number format writes it, at most 30 characters.</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Envoi</h2>
<p>Un émetteur envoie une fois à chaque front descendant de son entrée "|SND" (du niveau haut au niveau bas) ; le premier pas d'une simulation ne compte jamais comme front. Préfixe et suffixe ("Cadre") sont des séquences d'octets envoyées avant et après les données ; les nouveaux émetteurs de séquence, de valeur et de chaîne finissent par "13 10" (retour chariot, saut de ligne).</p>
<ul>
<li><b>Envoyer valeur</b> (CVS) : la valeur en "Z" telle que l'écrit le format numérique, au plus 30 caractères.</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComStringSenden{"TComStringSenden",
R"(<h2>Senden</h2>
<p>Ein Sender sendet bei jeder fallenden Flanke seines Eingangs "|SND" (von High nach Low) einmal; der erste Schritt einer Simulation zählt nie als Flanke. Präfix und Suffix ("Rahmen") sind Bytefolgen, die vor und nach den Daten gesendet werden; neue Bytefolgen-, Zahl- und String-Sender enden mit "13 10" (Wagenrücklauf, Zeilenvorschub).</p>
<ul>
<li><b>String senden</b> (CS): der Text an "$", vollständig.</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Sending</h2>
<p>A sender sends once on every falling edge of its input "|SND" (high to low); the first step of a run never counts as an edge. Prefix and suffix ("Frame") are byte sequences sent before and after the data; new sequence, value and string senders end with "13 10" (carriage return, line feed).</p>
<ul>
<li><b>Send string</b> (CS): the text at "$", whole.</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Envoi</h2>
<p>Un émetteur envoie une fois à chaque front descendant de son entrée "|SND" (du niveau haut au niveau bas) ; le premier pas d'une simulation ne compte jamais comme front. Préfixe et suffixe ("Cadre") sont des séquences d'octets envoyées avant et après les données ; les nouveaux émetteurs de séquence, de valeur et de chaîne finissent par "13 10" (retour chariot, saut de ligne).</p>
<ul>
<li><b>Envoyer string</b> (CS) : le texte en "$", entier.</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComByteEmpfangen{"TComByteEmpfangen",
R"(<h2>Empfangen</h2>
<p>Eine fallende Flanke an "|CK" macht einen Empfänger bereit; "BSY" ist dann 5 V, bis die Daten da sind, danach 0 V. Flanken während des Wartens zählen nicht. Gelesen wird ab dem Schritt nach der Flanke.</p>
<ul>
<li><b>Byte empfangen</b> (CRB): ein Byte auf DI0..DI7 je Bereitschaft.</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Receiving</h2>
<p>A falling edge at "|CK" arms a receiver; "BSY" is 5 V from then on until the data has come, then 0 V. Edges while it waits are ignored. Bytes are read from the step after the edge on.</p>
<ul>
<li><b>Receive byte</b> (CRB): one byte onto DI0..DI7 per arming.</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Réception</h2>
<p>Un front descendant en "|CK" arme un récepteur ; "BSY" vaut alors 5 V jusqu'à l'arrivée des données, puis 0 V. Les fronts pendant l'attente sont ignorés. La lecture commence au pas qui suit le front.</p>
<ul>
<li><b>Recevoir octet</b> (CRB) : un octet sur DI0..DI7 par armement.</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComZahlEmpfangen{"TComZahlEmpfangen",
R"(<h2>Empfangen</h2>
<p>Eine fallende Flanke an "|CK" macht einen Empfänger bereit; "BSY" ist dann 5 V, bis die Daten da sind, danach 0 V. Flanken während des Wartens zählen nicht. Gelesen wird ab dem Schritt nach der Flanke.</p>
<ul>
<li><b>Zahl empfangen</b> (CRV) und <b>String empfangen</b> (CR): der Text bis zu den "Trennzeichen" (Vorgabe "13", Wagenrücklauf) wird zum Wert an "Z" (ein Dezimalkomma zählt als Punkt) oder zum Text an "$". Von Text ohne Trennzeichen bleiben nur die letzten 250 Zeichen; leere Trennzeichen passen nie.</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Receiving</h2>
<p>A falling edge at "|CK" arms a receiver; "BSY" is 5 V from then on until the data has come, then 0 V. Edges while it waits are ignored. Bytes are read from the step after the edge on.</p>
<ul>
<li><b>Receive value</b> (CRV) and <b>Receive string</b> (CR): the text up to the "Separator" bytes (default "13", carriage return) becomes the value at "Z" (a decimal comma counts as a point) or the text at "$". Of text without the separator only the last 250 characters are kept; an empty separator never matches.</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Réception</h2>
<p>Un front descendant en "|CK" arme un récepteur ; "BSY" vaut alors 5 V jusqu'à l'arrivée des données, puis 0 V. Les fronts pendant l'attente sont ignorés. La lecture commence au pas qui suit le front.</p>
<ul>
<li><b>Recevoir valeur</b> (CRV) et <b>Recevoir string</b> (CR) : le texte jusqu'aux octets "Séparateur" (par défaut "13", retour chariot) devient la valeur en "Z" (une virgule décimale compte comme un point) ou le texte en "$". D'un texte sans séparateur seuls les 250 derniers caractères restent ; un séparateur vide ne correspond jamais.</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComStringEmpfangen{"TComStringEmpfangen",
R"(<h2>Empfangen</h2>
<p>Eine fallende Flanke an "|CK" macht einen Empfänger bereit; "BSY" ist dann 5 V, bis die Daten da sind, danach 0 V. Flanken während des Wartens zählen nicht. Gelesen wird ab dem Schritt nach der Flanke.</p>
<ul>
<li><b>Zahl empfangen</b> (CRV) und <b>String empfangen</b> (CR): der Text bis zu den "Trennzeichen" (Vorgabe "13", Wagenrücklauf) wird zum Wert an "Z" (ein Dezimalkomma zählt als Punkt) oder zum Text an "$". Von Text ohne Trennzeichen bleiben nur die letzten 250 Zeichen; leere Trennzeichen passen nie.</li>
</ul>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>Receiving</h2>
<p>A falling edge at "|CK" arms a receiver; "BSY" is 5 V from then on until the data has come, then 0 V. Edges while it waits are ignored. Bytes are read from the step after the edge on.</p>
<ul>
<li><b>Receive value</b> (CRV) and <b>Receive string</b> (CR): the text up to the "Separator" bytes (default "13", carriage return) becomes the value at "Z" (a decimal comma counts as a point) or the text at "$". Of text without the separator only the last 250 characters are kept; an empty separator never matches.</li>
</ul>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>Réception</h2>
<p>Un front descendant en "|CK" arme un récepteur ; "BSY" vaut alors 5 V jusqu'à l'arrivée des données, puis 0 V. Les fronts pendant l'attente sont ignorés. La lecture commence au pas qui suit le front.</p>
<ul>
<li><b>Recevoir valeur</b> (CRV) et <b>Recevoir string</b> (CR) : le texte jusqu'aux octets "Séparateur" (par défaut "13", retour chariot) devient la valeur en "Z" (une virgule décimale compte comme un point) ou le texte en "$". D'un texte sans séparateur seuls les 250 derniers caractères restent ; un séparateur vide ne correspond jamais.</li>
</ul>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTComControl{"TComControl",
R"(<h2>RTS / DTR</h2>
<p>OCTR setzt in jedem Schritt die Leitungen RTS und DTR nach seinen zwei Eingängen. Es schließt die Schnittstelle nicht und ändert ihre Einstellungen nicht.</p>
<p>Die COM-Bauteile senden und empfangen über eine serielle Schnittstelle ohne Gerätetreiber. Jedes steckt in einem Hardware-Bauteil; mehrere können sich eine COM-Schnittstelle teilen (zum Beispiel ein Sender und ein Empfänger). COM-Schnittstelle, Baudrate, Datenbits, Parität und Stoppbits wählen Sie im Eigenschaften-Dialog. Welches Gerät eine COM-Nummer auf diesem Rechner meint, steht einmalig in "Settings/Devices.ini" Ihres Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; eine COM-Nummer ohne Eintrag bleibt geschlossen, die Simulation läuft ohne sie weiter.</p>
<p>Beispielprojekt: COM_Schnittstelle.prj.</p>)",
R"(<h2>RTS / DTR</h2>
<p>OCTR drives the RTS and DTR lines from its two inputs in every step. It neither closes the port nor changes its line settings.</p>
<p>The COM components send and receive over a serial port without a device driver. Each sits in a hardware component; several may share one COM port (for example a sender and a receiver). Choose the COM port, baud rate, data bits, parity and stop bits in the options dialog. Which device a COM number means on this computer is set once in "Settings/Devices.ini" of your settings folder, section [COM], for example <code>COM1=/dev/ttyUSB0</code>; a COM number without an entry stays closed and the run goes on without it.</p>
<p>Example project: COM_Schnittstelle.prj.</p>)",
R"(<h2>RTS / DTR</h2>
<p>OCTR commande les lignes RTS et DTR selon ses deux entrées à chaque pas. Il ne ferme pas le port et ne change pas ses réglages.</p>
<p>Les composants COM envoient et reçoivent sur un port série sans pilote de périphérique. Chacun se trouve dans un composant matériel ; plusieurs peuvent partager un port COM (par exemple un émetteur et un récepteur). Choisissez le port COM, la vitesse, les bits de données, la parité et les bits d'arrêt dans le dialogue des propriétés. Le périphérique que désigne un numéro COM sur cet ordinateur se règle une fois dans "Settings/Devices.ini" de votre dossier de réglages, section [COM], par exemple <code>COM1=/dev/ttyUSB0</code> ; un numéro COM sans entrée reste fermé et la simulation continue sans lui.</p>
<p>Projet d'exemple : COM_Schnittstelle.prj.</p>)"};

const THelpTextRegistrar kTUserInterface{"TUserInterface",
R"(<p>Liest Werte von einem beliebigen Gerät, das Textzeilen über eine serielle Schnittstelle sendet. Jede Zeile enthält die Werte der Kanäle, getrennt durch Backslashes, zum Beispiel <code>1.5\2\3,7</code>, und endet mit Wagenrücklauf oder Zeilenvorschub. Jede vollständige Zeile setzt die Ausgänge CH1..CHn; fehlen Felder, werden diese Kanäle 0, überzählige Felder zählen nicht, leere Zeilen werden übergangen, ein Dezimalkomma zählt als Punkt. An das Gerät wird nichts gesendet.</p>
<p>Einstellungen: COM-Schnittstelle, Baudrate, Datenbits, Parität, Stoppbits und die Zahl der Kanäle (1 bis 100). Die Leitungseinstellungen gelten ab jedem Start der Simulation. Welches Gerät eine COM-Nummer meint, steht in "Settings/Devices.ini", Abschnitt [COM] (siehe COM-Bauteile).</p>
<p>Von einer Zeile, die nie endet, bleiben nur die letzten 64 KiB.</p>)",
R"(<p>Reads values from any device that sends text lines over a serial port. Each line holds the values of the channels separated by backslashes, for example <code>1.5\2\3,7</code>, and ends with a carriage return or a line feed. Every complete line sets the outputs CH1..CHn; a line with fewer fields sets the missing channels to 0, extra fields are ignored, empty lines are skipped, and a decimal comma counts as a point. Nothing is sent to the device.</p>
<p>Settings: the COM port, baud rate, data bits, parity, stop bits and the number of channels (1 to 100). The line settings reach the port at every start of a run. Which device a COM number means is set in "Settings/Devices.ini", section [COM] (see the COM components).</p>
<p>A line that never ends keeps only its last 64 KiB.</p>)",
R"(<p>Lit les valeurs d'un périphérique quelconque qui envoie des lignes de texte sur un port série. Chaque ligne contient les valeurs des canaux séparées par des barres obliques inverses, par exemple <code>1.5\2\3,7</code>, et finit par un retour chariot ou un saut de ligne. Chaque ligne complète règle les sorties CH1..CHn ; les canaux sans champ valent 0, les champs en trop sont ignorés, les lignes vides sautées, et une virgule décimale compte comme un point. Rien n'est envoyé au périphérique.</p>
<p>Réglages : le port COM, la vitesse, les bits de données, la parité, les bits d'arrêt et le nombre de canaux (1 à 100). Les réglages de ligne s'appliquent à chaque démarrage de la simulation. Le périphérique que désigne un numéro COM se règle dans "Settings/Devices.ini", section [COM] (voir les composants COM).</p>
<p>D'une ligne qui ne finit jamais, seuls les 64 derniers Kio restent.</p>)"};

}  // namespace
