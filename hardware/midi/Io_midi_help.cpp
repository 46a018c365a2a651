// What the MIDI interfaces send and receive, in three languages.
#include "core/HelpText.h"

namespace {

// The key must equal the interface's class name, and the three texts stand in the order German,
// English, French; a change in one belongs in all three. The texts are raw strings, so a closing
// parenthesis directly followed by a double quote would end one early. "MSG" is the literal row
// label from TMIDIInterface::getKonfigData and has to change together with it. The limits follow
// from MIDI's data format: a data byte holds 7 bits, so 127 is the top, and the pitch wheel joins
// two of them, 127 * 128 + 127 = 16383. Four bits give channels 0 to 15.
const THelpTextRegistrar kTMIDIInterface{"TMIDIInterface",
R"(<h2>MIDI OUT</h2>
<p>Sendet eine Art von MIDI-Nachricht an ein MIDI-Ausgangsgerät (ALSA-Sequencer). Im Eigenschaften-Dialog wählen Sie den Namen, den Ausgang ("Kein": es wird nichts gesendet, die Simulation läuft trotzdem) und unter "MSG" die Nachricht: Note On/Off, Poly Aftertouch, Control Change, Program Change, Channel Aftertouch, Pitchwheel oder eine Systemnachricht (Start, Stop, Timing Clock, Song Position ...).</p>
<p>Kanalnachrichten werden gesendet, sobald sich ihr Wert ändert ("ON", "VAL", "PRG", "PTCH" ...), und noch einmal bei jeder fallenden Flanke an "|CLK". Systemnachrichten werden nur bei der fallenden Flanke an "|CLK" gesendet. "CHN" ist der Kanal 0 bis 15, Werte werden auf 0 bis 127 (Pitchwheel 0 bis 16383) gerundet und begrenzt. Mehrere MIDI-Bauteile können dasselbe Gerät benutzen.</p>)",
R"(<h2>MIDI OUT</h2>
<p>Sends one kind of MIDI message to a MIDI output device (ALSA sequencer). In the options dialog choose the name, the output ("Kein" (none): nothing is sent, the run goes on) and under "MSG" the message: Note On/Off, Poly Aftertouch, Control Change, Program Change, Channel Aftertouch, Pitchwheel or a system message (Start, Stop, Timing Clock, Song Position ...).</p>
<p>Channel messages are sent whenever their value changes ("ON", "VAL", "PRG", "PTCH" ...) and once more at every falling edge of "|CLK". System messages are sent only at a falling edge of "|CLK". "CHN" is the channel 0 to 15; values are rounded and limited to 0 to 127 (pitch wheel 0 to 16383). Several MIDI components can share one device.</p>)",
R"(<h2>MIDI OUT</h2>
<p>Envoie un type de message MIDI à un périphérique de sortie MIDI (séquenceur ALSA). Dans le dialogue des propriétés, choisissez le nom, la sortie ("Kein" (aucune) : rien n'est envoyé, la simulation continue) et sous "MSG" le message : Note On/Off, Poly Aftertouch, Control Change, Program Change, Channel Aftertouch, Pitchwheel ou un message système (Start, Stop, Timing Clock, Song Position ...).</p>
<p>Les messages de canal sont envoyés dès que leur valeur change ("ON", "VAL", "PRG", "PTCH" ...) et encore à chaque front descendant de "|CLK". Les messages système ne sont envoyés qu'au front descendant de "|CLK". "CHN" est le canal 0 à 15 ; les valeurs sont arrondies et limitées à 0 à 127 (pitch wheel 0 à 16383). Plusieurs composants MIDI peuvent partager un périphérique.</p>)"};

// Keep the figures in step with the receive ports: 6 steps low plus 6 high make the 12 steps per
// message, so a full queue of 4096 takes at least 4096 * 12 = 49152 steps to show. The filter
// names are the labels UpdateRows sets: "Note" for kinds 0 and 1, "Control" for 2, "Program" for
// 3; the remaining channel kinds offer only "Channel". Each receiver gets every message because
// DispatchIn hands it to all clients of the device, and each port then filters for itself.
const THelpTextRegistrar kTMIDIReceiveInterface{"TMIDIReceiveInterface",
R"(<h2>MIDI IN</h2>
<p>Empfängt eine Art von MIDI-Nachricht von einem MIDI-Eingangsgerät (ALSA-Sequencer). Jede angenommene Nachricht erscheint an den Ausgängen zusammen mit einer fallenden Flanke an "|CLK"; der Takt bleibt 6 Schritte Low und mindestens 6 Schritte High, also höchstens eine Nachricht alle 12 Schritte. Weitere Nachrichten warten, höchstens 4096; darüber hinaus wird die älteste verworfen.</p>
<p>Filter: Ist "Channel" angekreuzt, wird "CHN" ein Eingang und nur Nachrichten dieses Kanals werden angenommen; ebenso "Note", "Control" oder "Program" für den ersten Datenwert. Eine Note-On mit Velocity 0 setzt "ON" auf Low wie eine Note-Off. Mehrere Empfänger auf einem Gerät erhalten jede Nachricht.</p>)",
R"(<h2>MIDI IN</h2>
<p>Receives one kind of MIDI message from a MIDI input device (ALSA sequencer). Each accepted message appears on the outputs together with a falling edge of "|CLK"; the clock stays low for 6 steps and high for at least 6, so at most one message shows every 12 steps. Further messages wait, at most 4096; beyond that the oldest is dropped.</p>
<p>Filters: with "Channel" ticked, "CHN" becomes an input and only messages of that channel are accepted; "Note", "Control" or "Program" do the same for the first data value. A Note On with velocity 0 sets "ON" low like a Note Off. Several receivers on one device each get every message.</p>)",
R"(<h2>MIDI IN</h2>
<p>Reçoit un type de message MIDI d'un périphérique d'entrée MIDI (séquenceur ALSA). Chaque message accepté apparaît sur les sorties avec un front descendant de "|CLK" ; l'horloge reste basse 6 pas et haute au moins 6, donc au plus un message tous les 12 pas. Les messages suivants attendent, au plus 4096 ; au-delà le plus ancien est abandonné.</p>
<p>Filtres : avec "Channel" coché, "CHN" devient une entrée et seuls les messages de ce canal sont acceptés ; "Note", "Control" ou "Program" font de même pour la première donnée. Un Note On de vélocité 0 met "ON" à l'état bas comme un Note Off. Plusieurs récepteurs sur un périphérique reçoivent chacun tous les messages.</p>)"};

// The text rests on three things in the interface code. MakePort returns no port, hence no pins.
// OpenDevice connects the two handles at run start and CloseDevice disconnects them at run stop,
// so the messages do not pass through a port or the simulation steps. With "none" chosen on either
// side one handle stays 0 and no connection is made, though the run still starts. "Thru to" is the
// untranslated row label in TMIDIThruInterface::getKonfigData and must read the same in all three
// languages.
const THelpTextRegistrar kTMIDIThruInterface{"TMIDIThruInterface",
R"(<h2>MIDI THRU</h2>
<p>Verbindet während der Simulation ein MIDI-Eingangsgerät direkt mit einem MIDI-Ausgangsgerät: alles, was am Eingang ankommt, geht unverändert zum Ausgang. Das Bauteil hat keine Anschlüsse. Im Eigenschaften-Dialog wählen Sie "Eingang" und "Thru to". Die Verbindung besteht vom Start bis zum Stopp der Simulation; der ALSA-Sequencer leitet die Nachrichten selbst weiter.</p>)",
R"(<h2>MIDI THRU</h2>
<p>Connects a MIDI input device straight to a MIDI output device while the simulation runs: everything that arrives at the input goes to the output unchanged. The component has no pins. In the options dialog choose the input and "Thru to". The connection exists from run start to run stop; the ALSA sequencer forwards the messages itself.</p>)",
R"(<h2>MIDI THRU</h2>
<p>Relie un périphérique d'entrée MIDI directement à un périphérique de sortie MIDI pendant la simulation : tout ce qui arrive à l'entrée va sans changement à la sortie. Le composant n'a pas de broches. Dans le dialogue des propriétés, choisissez l'entrée et "Thru to". La liaison existe du démarrage à l'arrêt de la simulation ; le séquenceur ALSA transmet lui-même les messages.</p>)"};

}  // namespace
