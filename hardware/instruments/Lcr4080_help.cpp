// What the LCR meter interface does, in three languages.
#include "core/HelpText.h"
#include "hardware/instruments/HelpCommon.h"

namespace {

// The key is the name of the interface class, and the three texts stand in the order German,
// English, French. They repeat facts from Lcr4080.cpp and its header that must be changed
// together: the line settings in SetDeviceDefaults, the frame length kFrameBytes, the 2 seconds of
// kAnswerTimeoutMs and the pin names. The outputs keep their values during a failed answer because
// DecodeFrame, which writes the pins, runs on a full frame only. In these raw strings quotation
// marks need no escape, but a closing parenthesis directly followed by a quotation mark ends the
// text, and an escape such as \xE9 would appear literally. The macro after each text is joined to
// it as an adjacent string literal.
const THelpTextRegistrar kLcr{"TLCR4080",
R"(<h2>Voltcraft LCR 4080</h2>
<p>Liest das LCR-Messgerät LCR 4080 über eine serielle Leitung (1200 Baud, 7 Datenbits, gerade Parität, 1 Stoppbit). Die Schnittstelle fordert einen Messwert an und wartet auf den Antwortrahmen von 39 Bytes. "MV" ist der Hauptwert in Henry, Farad oder Ohm (L, C oder R zeigt die Funktion), "SV" der Nebenwert (Q, D oder R), "QV" und "DV" Güte und Verlustfaktor; die OL-Ausgänge melden Überlauf. Die übrigen Ausgänge zeigen Messfrequenz (A/B High: 1 kHz), Parallel- oder Serienersatzbild, Auto oder Menü und die Tasten und Anzeigen des Geräts. Kommt die Antwort nicht vollständig, wird nach 2 Sekunden neu angefragt; die Ausgänge behalten bis dahin ihre Werte.</p>
<p>Beispielprojekt: LCR_Messgeraet.prj.</p>)" KEL_INSTRUMENT_COM_DE,
R"(<h2>Voltcraft LCR 4080</h2>
<p>Reads the LCR 4080 meter over a serial line (1200 baud, 7 data bits, even parity, 1 stop bit). The interface asks for a reading and waits for the answer frame of 39 bytes. "MV" is the main value in henry, farad or ohm (L, C or R show the function), "SV" the secondary value (Q, D or R), "QV" and "DV" the quality and dissipation factors; the OL outputs report overload. The other outputs show the test frequency (A/B high: 1 kHz), parallel or series equivalent, auto or menu, and the meter's keys and display. When the answer does not come in full, the interface asks again after 2 seconds; the outputs keep their values until then.</p>
<p>Example project: LCR_meter.prj.</p>)" KEL_INSTRUMENT_COM_EN,
R"(<h2>Voltcraft LCR 4080</h2>
<p>Lit le LCR-mètre LCR 4080 par une ligne série (1200 bauds, 7 bits de données, parité paire, 1 bit d'arrêt). L'interface demande une mesure et attend la trame de réponse de 39 octets. "MV" est la valeur principale en henry, farad ou ohm (L, C ou R indiquent la fonction), "SV" la valeur secondaire (Q, D ou R), "QV" et "DV" les facteurs de qualité et de dissipation ; les sorties OL signalent un dépassement. Les autres sorties montrent la fréquence de mesure (A/B haut : 1 kHz), le schéma parallèle ou série, auto ou menu, et les touches et l'affichage de l'appareil. Si la réponse n'arrive pas en entier, l'interface redemande après 2 secondes ; les sorties gardent leurs valeurs jusque-là.</p>
<p>Projet d'exemple : LCR_metre.prj.</p>)" KEL_INSTRUMENT_COM_FR};

}  // namespace
