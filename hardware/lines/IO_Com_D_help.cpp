// What the COM control lines as digital inputs and outputs are for, in three languages.
#include "core/HelpText.h"

namespace {

// The key is the class name that IO_Com_D.cpp registers, and the texts follow as German, English,
// French, the order ByLanguage takes there. They repeat behaviour of that code and must change
// with it: the 2.5 V threshold in High, the port opened and closed again by ResetPins after OK,
// and the four UART addresses mapped by ComFromStoredAddress. Each text is a raw string that ends
// at the first closing parenthesis directly followed by a double quote, so that pair must not
// occur inside one; quotes and parentheses are otherwise free.
const THelpTextRegistrar kTCOM_D{"TCOM_D",
R"(<h2>COM-Port (direkt)</h2>
<p>Benutzt die Steuerleitungen einer COM-Schnittstelle als digitale Ein- und Ausgänge, ohne dass ein Byte gesendet oder empfangen wird. Ausgänge: "DTR" (Data terminal ready), "RTS" (Ready to send) und "TXD" (die Sendeleitung, im Break-Zustand gehalten, solange der Eingang High ist). Eingänge: "CTS", "DSR", "RI" und "DCD" zeigen 5 V, wenn die Leitung aktiv ist, sonst 0 V. Ein Eingang über 2,5 V schaltet seine Leitung ein.</p>
<p>Im Eigenschaften-Dialog wählen Sie die COM-Schnittstelle ("Kein" schaltet das Bauteil ab). Mit OK wird das Gerät kurz geöffnet und alle Ausgänge werden auf 0 gesetzt. Welches Gerät eine COM-Nummer meint, steht in "Settings/Devices.ini", Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyS0</code>. Kann die Schnittstelle beim Start nicht geöffnet werden oder hat sie keine Steuerleitungen, erscheint einmal eine Meldung; die Simulation läuft ohne das Gerät weiter. Alte Projekte mit einer UART-Adresse (3F8h, 2F8h, 3E8h, 2E8h) werden auf COM 1 bis 4 umgestellt.</p>)",
R"(<h2>COM port (direct)</h2>
<p>Uses the control lines of a COM port as digital inputs and outputs; no byte is sent or received. Outputs: "DTR" (data terminal ready), "RTS" (ready to send) and "TXD" (the transmit line, held in the break state while its input is high). Inputs: "CTS", "DSR", "RI" and "DCD" show 5 V while the line is active, else 0 V. An input above 2.5 V switches its line on.</p>
<p>Choose the COM port in the options dialog ("Kein" (none) switches the component off). OK opens the device briefly and sets every output to 0. Which device a COM number means is set in "Settings/Devices.ini", section [COM], for example <code>COM1=/dev/ttyS0</code>. When the port cannot be opened at run start or has no control lines, one message is shown and the run goes on without the device. Old projects that stored a UART address (3F8h, 2F8h, 3E8h, 2E8h) are changed to COM 1 to 4.</p>)",
R"(<h2>Port COM (direct)</h2>
<p>Utilise les lignes de contrôle d'un port COM comme entrées et sorties numériques ; aucun octet n'est envoyé ni reçu. Sorties : "DTR" (terminal prêt), "RTS" (demande d'émission) et "TXD" (la ligne d'émission, tenue à l'état break tant que son entrée est haute). Entrées : "CTS", "DSR", "RI" et "DCD" indiquent 5 V quand la ligne est active, sinon 0 V. Une entrée au-dessus de 2,5 V active sa ligne.</p>
<p>Choisissez le port COM dans le dialogue des propriétés ("Kein" (aucun) désactive le composant). OK ouvre brièvement le périphérique et met toutes les sorties à 0. Le périphérique que désigne un numéro COM se règle dans "Settings/Devices.ini", section [COM], par exemple <code>COM1=/dev/ttyS0</code>. Si le port ne peut être ouvert au démarrage ou n'a pas de lignes de contrôle, un message s'affiche une fois et la simulation continue sans le périphérique. Les anciens projets qui gardaient une adresse UART (3F8h, 2F8h, 3E8h, 2E8h) passent à COM 1 à 4.</p>)"};

}  // namespace
