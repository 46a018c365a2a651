// What the hand-held meter interfaces do, in three languages.
#include "core/HelpText.h"
#include "hardware/instruments/HelpCommon.h"

namespace {

// The figures come from TAN80Port: 101 is kBlock, 16 is the length DecodeFrame insists on, and 0
// to 4 are the values its table writes to "U". That frames arriving with further characters are
// dropped follows from ReadBytes, which hands over all it has gathered once that is 16 or more: 20
// characters at once give no reading, while 10 and then 6 give one. A frame carries either a speed
// or a temperature, so "V" and "T" change in turn and the other one keeps its last value.
const THelpTextRegistrar kAn80{"TAN80",
R"(<h2>Voltcraft AN-80</h2>
<p>Liest das Anemometer AN-80, das seine Messwerte laufend über eine serielle Leitung sendet (9600 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Jeder Messwert ist ein Rahmen von 16 Zeichen. "V" ist die Windgeschwindigkeit, "U" die Nummer ihrer Einheit (0 bis 4, so wie am Gerät eingestellt), "T" die Temperatur und "°C/F" High für Grad Celsius. Rahmen, die zusammen mit weiteren Zeichen ankommen, werden verworfen; der nächste vollständige Rahmen zählt wieder. Je Schritt werden höchstens 101 Zeichen gelesen, der Rest wartet auf den nächsten Schritt.</p>
<p>Beispielprojekt: Handmessgeraete.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Voltcraft AN-80</h2>
<p>Reads the AN-80 anemometer, which sends its readings continuously over a serial line (9600 baud, 8 data bits, no parity, 1 stop bit). Every reading is a frame of 16 characters. "V" is the wind speed, "U" the number of its unit (0 to 4, as chosen on the meter), "T" the temperature and "°C/F" high for degrees Celsius. Frames that arrive together with further characters are dropped; the next complete frame counts again. Each step reads at most 101 characters, the rest waits for the next step.</p>
<p>Example project: Hand_held_meters.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Voltcraft AN-80</h2>
<p>Lit l'anémomètre AN-80, qui envoie ses mesures en continu par une ligne série (9600 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Chaque mesure est une trame de 16 caractères. "V" est la vitesse du vent, "U" le numéro de son unité (0 à 4, selon le choix fait sur l'appareil), "T" la température et "°C/F" à l'état haut pour les degrés Celsius. Les trames qui arrivent avec d'autres caractères sont rejetées ; la trame complète suivante compte de nouveau. Chaque pas lit au plus 101 caractères, le reste attend le pas suivant.</p>
<p>Projet d'exemple : Appareils_portables.prj.</p>)" KEL_INSTRUMENT_COM_FR};

// Tenths and sign are worked out in TIR365RFPort::DecodeFrame: a magnitude of 255 shows as 25.5,
// bit 0 of the tenth nibble makes it -25.5, and bit 2 of the same nibble drives "C/F". The last
// byte is known by its value, 0xE0 or above, not by a pause on the line. An incomplete frame is
// not thrown away at once but goes together with the frame after it, so a user may miss one more
// reading than the text suggests.
const THelpTextRegistrar kIr365{"TIR365RF",
R"(<h2>Voltcraft IR-365 RF</h2>
<p>Liest das Infrarot-Thermometer IR-365 RF, das seine Messwerte laufend über eine serielle Leitung sendet (2400 Baud, 8 Datenbits, keine Parität, 1 Stoppbit). Ein Rahmen besteht aus 14 Bytes, deren untere vier Bits die Daten tragen; das letzte Byte beendet ihn. "T" ist die Temperatur (in Zehntelgrad übertragen, mit Vorzeichen), "C/F" High für Grad Celsius und "MOD" die Betriebsart des Geräts. Unvollständige Rahmen werden verworfen. Je Schritt werden höchstens 101 Bytes gelesen, der Rest wartet auf den nächsten Schritt.</p>
<p>Beispielprojekt: Handmessgeraete.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Voltcraft IR-365 RF</h2>
<p>Reads the IR-365 RF infrared thermometer, which sends its readings continuously over a serial line (2400 baud, 8 data bits, no parity, 1 stop bit). A frame is 14 bytes whose low four bits carry the data; the last byte ends it. "T" is the temperature (sent in tenths of a degree, with its sign), "C/F" high for degrees Celsius and "MOD" the meter's mode. Incomplete frames are dropped. Each step reads at most 101 bytes, the rest waits for the next step.</p>
<p>Example project: Hand_held_meters.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Voltcraft IR-365 RF</h2>
<p>Lit le thermomètre infrarouge IR-365 RF, qui envoie ses mesures en continu par une ligne série (2400 bauds, 8 bits de données, sans parité, 1 bit d'arrêt). Une trame compte 14 octets dont les quatre bits de poids faible portent les données ; le dernier octet la termine. "T" est la température (transmise en dixièmes de degré, avec son signe), "C/F" à l'état haut pour les degrés Celsius et "MOD" le mode de l'appareil. Les trames incomplètes sont rejetées. Chaque pas lit au plus 101 octets, le reste attend le pas suivant.</p>
<p>Projet d'exemple : Appareils_portables.prj.</p>)" KEL_INSTRUMENT_COM_FR};

// The request once a second is kPollMs and is sent from TimerTick, while the answer is read in the
// port's MachEsJetzt, so asking and reading do not wait for each other. The count of steps
// includes the line end: "23.5" with CR and LF takes 6 steps, and "T1" changes at the sixth. "T1"
// keeps its value without an answer because ReadByte sets the pin only on a line feed. The 2 stop
// bits, where the other two meters have 1, come from TP500::SetDeviceDefaults.
const THelpTextRegistrar kP500{"TP500",
R"(<h2>Dostmann Thermometer</h2>
<p>Liest ein Thermometer P500 über eine serielle Leitung (2400 Baud, 8 Datenbits, keine Parität, 2 Stoppbits; RTS ein, DTR aus). Während der Simulation fragt die Schnittstelle einmal je Sekunde nach einem Messwert; das Gerät antwortet mit einer Zeile, deren Zahl nach dem Zeilenende an "T1" erscheint. Je Schritt wird ein Zeichen gelesen, eine Zeile von n Zeichen braucht also n Schritte. Bleibt die Antwort aus, behält "T1" den letzten Wert.</p>
<p>Beispielprojekt: Handmessgeraete.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Dostmann thermometer</h2>
<p>Reads a P500 thermometer over a serial line (2400 baud, 8 data bits, no parity, 2 stop bits; RTS on, DTR off). During the run the interface asks for a reading once a second; the meter answers with a line whose number appears at "T1" once the line has ended. Each step reads one character, so a line of n characters takes n steps. When no answer comes, "T1" keeps its last value.</p>
<p>Example project: Hand_held_meters.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Thermomètre Dostmann</h2>
<p>Lit un thermomètre P500 par une ligne série (2400 bauds, 8 bits de données, sans parité, 2 bits d'arrêt ; RTS actif, DTR inactif). Pendant la simulation l'interface demande une mesure une fois par seconde ; l'appareil répond par une ligne dont le nombre apparaît en "T1" dès la fin de la ligne. Chaque pas lit un caractère, une ligne de n caractères demande donc n pas. Sans réponse, "T1" garde sa dernière valeur.</p>
<p>Projet d'exemple : Appareils_portables.prj.</p>)" KEL_INSTRUMENT_COM_FR};

}  // namespace
