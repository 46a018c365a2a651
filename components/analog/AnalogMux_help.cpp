// Help texts of the analogue multiplexer and demultiplexer.
#include "core/HelpText.h"

namespace {

// The three texts stand in the order German, English, French, the same order as the names given to
// digital::ByLanguage. The pin list describes the largest shape, 16 channels; with code k the
// component has k + 1 select inputs and 2 << k data inputs behind EN. With 4 channels (code 1) the
// inputs are EN, S0, S1, I0 to I3, seven in all; S0 low and S1 high make channel 2, read from
// input index 1 + 2 + 2 = 5, which is I2. A change to the pin names or the channel list in
// AnalogMux.cpp has to be made here in all three languages.
const THelpTextRegistrar kTBTAnalogMux("TBTAnalogMux",
R"kel(<p>Der analoge Multiplexer schaltet einen von 2, 4, 8 oder 16 Analogeingängen auf seinen Ausgang; welchen, bestimmt die Binärzahl an den Auswahleingängen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>EN</b> (Eingang): Freigabe, digital: low setzt den Ausgang auf 0. Offen liest er high.</li>
<li><b>S0 … S3</b> (Eingang): die Kanalnummer binär, S0 mit der Wertigkeit 1; offene Eingänge lesen high.</li>
<li><b>I0 … I15</b> (Eingang): die Dateneingänge.</li>
<li><b>A</b> (Ausgang): der Wert des gewählten Eingangs.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Kanäle</b>: 2, 4, 8 oder 16 Kanäle; eine andere Zahl legt alle Anschlüsse neu an.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick die Kanalzahl wählen.</li>
<li>Die Quellen an I0 … In und die Auswahl (z. B. einen Zähler) an S0 … verdrahten.</li>
<li>Nicht benutzte Auswahleingänge auf low legen, da offene Eingänge high lesen.</li>
</ol>)kel",
R"kel(<p>The analogue multiplexer switches one of 2, 4, 8 or 16 analogue inputs through to its output; the binary number on the select inputs chooses which.</p>
<h2>Pins</h2>
<ul>
<li><b>EN</b> (input): enable, digital: low sets the output to 0. Unconnected it reads high.</li>
<li><b>S0 … S3</b> (input): the channel number in binary, S0 weighing 1; unconnected inputs read high.</li>
<li><b>I0 … I15</b> (input): the data inputs.</li>
<li><b>A</b> (output): the value of the selected input.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Channels</b>: 2, 4, 8 or 16 channels; another number creates all pins anew.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Double-click to choose the number of channels.</li>
<li>Wire the sources to I0 … In and the selection (for example a counter) to S0 ….</li>
<li>Tie unused select inputs low, as unconnected inputs read high.</li>
</ol>)kel",
R"kel(<p>Le multiplexeur analogique relie l'une de 2, 4, 8 ou 16 entrées analogiques à sa sortie ; le nombre binaire présent sur les entrées de sélection choisit laquelle.</p>
<h2>Broches</h2>
<ul>
<li><b>EN</b> (entrée) : validation, numérique : l'état bas met la sortie à 0. Non câblée, elle est haute.</li>
<li><b>S0 … S3</b> (entrée) : le numéro de canal en binaire, S0 de poids 1 ; une entrée non câblée est haute.</li>
<li><b>I0 … I15</b> (entrée) : les entrées de données.</li>
<li><b>A</b> (sortie) : la valeur de l'entrée choisie.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Canaux</b> : 2, 4, 8 ou 16 canaux ; un autre nombre recrée toutes les broches.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour choisir le nombre de canaux.</li>
<li>Câblez les sources sur I0 … In et la sélection (par exemple un compteur) sur S0 ….</li>
<li>Mettez à l'état bas les entrées de sélection inutilisées, car une entrée non câblée est haute.</li>
</ol>)kel");

// The order of languages is the same as for the multiplexer. The A numbers in the text are channel
// numbers, not output indexes: NameOutputs counts down, so with 8 outputs channel 2 is A2 at
// output index 7 - 2 = 5. The select inputs start at index 2 here, behind EN and IN. The promise
// that the other outputs carry 0 rests on Calculate rewriting every output when the channel
// changes; EN low counts as channel -1, which matches no output, so all of them get 0. While the
// channel stays the same, a new IN value is written to the selected output alone.
const THelpTextRegistrar kTBTAnalogDemux("TBTAnalogDemux",
R"kel(<p>Der analoge Demultiplexer leitet seinen Eingangswert auf einen von 2, 4, 8 oder 16 Ausgängen; alle anderen Ausgänge führen 0.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>EN</b> (Eingang): Freigabe, digital: low setzt alle Ausgänge auf 0. Offen liest er high.</li>
<li><b>IN</b> (Eingang): der zu verteilende Wert.</li>
<li><b>S0 … S3</b> (Eingang): die Nummer des Zielausgangs binär; offene Eingänge lesen high.</li>
<li><b>A0 … A15</b> (Ausgang): der gewählte Ausgang führt IN, die übrigen 0.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Kanäle</b>: 2, 4, 8 oder 16 Ausgänge; eine andere Zahl legt alle Anschlüsse neu an.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Per Doppelklick die Kanalzahl wählen.</li>
<li>IN und die Auswahl an S0 … verdrahten.</li>
<li>Die Ausgänge an die Ziele führen.</li>
</ol>)kel",
R"kel(<p>The analogue demultiplexer routes its input value to one of 2, 4, 8 or 16 outputs; all other outputs carry 0.</p>
<h2>Pins</h2>
<ul>
<li><b>EN</b> (input): enable, digital: low sets all outputs to 0. Unconnected it reads high.</li>
<li><b>IN</b> (input): the value to distribute.</li>
<li><b>S0 … S3</b> (input): the number of the target output in binary; unconnected inputs read high.</li>
<li><b>A0 … A15</b> (output): the selected output carries IN, the others 0.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Channels</b>: 2, 4, 8 or 16 outputs; another number creates all pins anew.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Double-click to choose the number of channels.</li>
<li>Wire IN and the selection to S0 ….</li>
<li>Lead the outputs to their destinations.</li>
</ol>)kel",
R"kel(<p>Le démultiplexeur analogique aiguille sa valeur d'entrée vers l'une de 2, 4, 8 ou 16 sorties ; toutes les autres sorties valent 0.</p>
<h2>Broches</h2>
<ul>
<li><b>EN</b> (entrée) : validation, numérique : l'état bas met toutes les sorties à 0. Non câblée, elle est haute.</li>
<li><b>IN</b> (entrée) : la valeur à distribuer.</li>
<li><b>S0 … S3</b> (entrée) : le numéro de la sortie cible en binaire ; une entrée non câblée est haute.</li>
<li><b>A0 … A15</b> (sortie) : la sortie choisie porte IN, les autres 0.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Canaux</b> : 2, 4, 8 ou 16 sorties ; un autre nombre recrée toutes les broches.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Double-cliquez pour choisir le nombre de canaux.</li>
<li>Câblez IN et la sélection sur S0 ….</li>
<li>Menez les sorties vers leurs destinations.</li>
</ol>)kel");

}  // namespace
