// Help text of the sampler.
#include "core/HelpText.h"

namespace {

// Registers the help page under the class name "TBTSampler" through a namespace-scope object, so
// no call is needed. The three texts are German, English and French in that order, and each has
// the same sections, so a change to one belongs in all three. They are raw strings that end at the
// delimiter kel, which lets quotes and parentheses stand unescaped. The stated limits, 16 channels
// and 1 to 1000 ms, repeat kMaxChannels and the dialog's range in the sampler and have to follow
// them by hand.
const THelpTextRegistrar kTBTSampler("TBTSampler",
R"kel(<p>Der Sampler zeichnet bis zu 16 Analogkanäle in einem festen Zeitraster auf und spielt sie später wieder ab, auf Wunsch in einer Schleife. Die Aufnahme kann zusätzlich in eine Sample-Datei (*.smp) kopiert und aus ihr geladen werden; die Werte werden dabei mit einfacher Genauigkeit gespeichert.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>RUN</b> (Eingang): digital: der Wechsel nach high startet Aufnahme oder Wiedergabe, der Wechsel nach low beendet sie. Offen liest er high, die Aufnahme beginnt also sofort.</li>
<li><b>P/R</b> (Eingang): digital: high = Aufnahme, low = Wiedergabe; gilt beim Start.</li>
<li><b>E1 … En</b> (Eingang): die aufzuzeichnenden Kanäle.</li>
<li><b>A1 … An</b> (Ausgang): bei Wiedergabe die aufgezeichneten Werte, sonst die Eingänge durchgereicht.</li>
<li><b>PLY</b> (Ausgang): high während der Wiedergabe.</li>
<li><b>REC</b> (Ausgang): high während der Aufnahme.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Kanäle</b>: die Zahl der Kanäle, 1 bis 16.</li>
<li><b>Abtastrate [ms]</b>: der Abstand der Proben, 1 bis 1000 ms.</li>
<li><b>Wiedergabeschleife</b>: angehakt beginnt die Wiedergabe am Ende von vorn; sonst endet sie und PLY geht low.</li>
<li><b>Aufzeichnung in Datei</b>: angehakt wird die Aufnahme am Ende in die Sample-Datei kopiert und vor der Wiedergabe aus ihr geladen.</li>
<li><b>Datei [*.smp]</b>: die Sample-Datei.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Kanäle und Abtastrate einstellen, die Signale an E1 … En verdrahten.</li>
<li>Mit P/R high und einem Schalter an RUN aufnehmen; RUN low beendet die Aufnahme.</li>
<li>P/R low legen und RUN wieder high schalten: A1 … An spielen die Aufnahme ab.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Dateien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The sampler records up to 16 analogue channels at a fixed interval and plays them back later, in a loop if wished. The recording can also be copied to a sample file (*.smp) and loaded from it; the values are stored in single precision.</p>
<h2>Pins</h2>
<ul>
<li><b>RUN</b> (input): digital: a change to high starts recording or playback, a change to low ends it. Unconnected it reads high, so recording starts at once.</li>
<li><b>P/R</b> (input): digital: high = record, low = play; read at the start.</li>
<li><b>E1 … En</b> (input): the channels to record.</li>
<li><b>A1 … An</b> (output): during playback the recorded values, otherwise the inputs passed through.</li>
<li><b>PLY</b> (output): high during playback.</li>
<li><b>REC</b> (output): high while recording.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Channels</b>: the number of channels, 1 to 16.</li>
<li><b>Sample rate [ms]</b>: the interval between samples, 1 to 1000 ms.</li>
<li><b>Loop playback</b>: when ticked, playback starts over at the end; otherwise it ends and PLY goes low.</li>
<li><b>Record to file</b>: when ticked, the recording is copied to the sample file when it ends and loaded from it before playback.</li>
<li><b>File [*.smp]</b>: the sample file.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Set channels and sample rate and wire the signals to E1 … En.</li>
<li>Record with P/R high and a switch on RUN; RUN low ends the recording.</li>
<li>Pull P/R low and switch RUN high again: A1 … An play the recording back.</li>
</ol>
<h2>Example</h2>
<p>The example project "Dateien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le sampleur enregistre jusqu'à 16 canaux analogiques à intervalle fixe et les restitue plus tard, en boucle si on le souhaite. L'enregistrement peut en outre être copié dans un fichier d'échantillons (*.smp) et rechargé depuis celui-ci ; les valeurs y sont stockées en simple précision.</p>
<h2>Broches</h2>
<ul>
<li><b>RUN</b> (entrée) : numérique : le passage à l'état haut lance l'enregistrement ou la lecture, le passage à l'état bas l'arrête. Non câblée, elle est haute : l'enregistrement commence aussitôt.</li>
<li><b>P/R</b> (entrée) : numérique : haut = enregistrement, bas = lecture ; lue au départ.</li>
<li><b>E1 … En</b> (entrée) : les canaux à enregistrer.</li>
<li><b>A1 … An</b> (sortie) : en lecture, les valeurs enregistrées, sinon les entrées recopiées.</li>
<li><b>PLY</b> (sortie) : haute pendant la lecture.</li>
<li><b>REC</b> (sortie) : haute pendant l'enregistrement.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Canaux</b> : le nombre de canaux, de 1 à 16.</li>
<li><b>Taux d´echantillonage [ms]</b> : l'intervalle entre deux échantillons, de 1 à 1000 ms.</li>
<li><b>Lecture en boucle</b> : coché, la lecture reprend au début à la fin ; sinon elle s'arrête et PLY passe à l'état bas.</li>
<li><b>Enregistrement dans fichier</b> : coché, l'enregistrement est copié à la fin dans le fichier d'échantillons et rechargé depuis celui-ci avant la lecture.</li>
<li><b>Fichier [*.smp]</b> : le fichier d'échantillons.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Réglez les canaux et le taux, câblez les signaux sur E1 … En.</li>
<li>Enregistrez avec P/R haute et un interrupteur sur RUN ; RUN basse arrête l'enregistrement.</li>
<li>Mettez P/R à l'état bas et RUN de nouveau haute : A1 … An restituent l'enregistrement.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Dateien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
