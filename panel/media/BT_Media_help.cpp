// Help texts of the media player, audio input, sound module, slide projector and browser with their front panel elements.
#include "core/HelpText.h"

namespace {

// The arguments are the component's class name and then the German, English and French text, the
// same order as the name tables of the components. The raw strings end at the marker kel, so
// quotes and parentheses can stand in the HTML unescaped. The pins are listed as NameInputs and
// NameOutputs name them, and the edge rules describe Calculate, so a change there has to be
// carried into all three texts. POS names both an input and an output, which is why each entry
// states its direction. The three hotkey actions share their names with the edge inputs.
const THelpTextRegistrar kTBTMediaPlayer("TBTMediaPlayer",
R"kel(<p>Die Medienwiedergabe spielt eine Video- oder Tondatei in einem Rechteck der Frontplatte ab. Die Schaltung startet, stoppt und positioniert die Wiedergabe und erfährt die aktuelle Position. Außerhalb eines Laufs zeigt das Element ein Standbild aus der Mitte des Mediums.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|RUN</b> (Eingang): fallende Flanke startet die Wiedergabe.</li>
<li><b>|STP</b> (Eingang): fallende Flanke hält an.</li>
<li><b>|RST</b> (Eingang): fallende Flanke hält an und springt zur Position POS.</li>
<li><b>POS</b> (Eingang): die Zielposition in Prozent der Länge, 0 bis 100; eine Änderung springt sofort dorthin.</li>
<li><b>POS</b> (Ausgang): die aktuelle Position in Prozent.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Rechteck, in dem das Video läuft; bei Tondateien bleibt es leer. Die Mediendatei reist beim Kompilieren mit dem Programm.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>Media</b>: Abschnitt des Mediums.</li>
<li><b>Datei [*.*]</b>: die Video- oder Tondatei.</li>
<li><b>Hotkeys</b>: Tastenkürzel für den Lauf: jede Zeile „Hotkey n“ verbindet eine Taste, auf Wunsch mit Umschalt, Strg oder Alt, mit einer Aktion des Elements: „= RUN“, „= STP“, „= RST“.</li>
<li><b>Optionen</b>: Abschnitt der allgemeinen Angaben.</li>
<li><b>Hinweistext</b>: der Text der Sprechblase, die erscheint, wenn die Maus über dem Element steht.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen; auf der Frontplatte die Datei wählen.</li>
<li>Taster an |RUN und |STP legen.</li>
<li>Mit POS (Eingang) und |RST an eine Stelle springen; POS (Ausgang) zeigt den Fortschritt.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Medien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The media player plays a video or sound file in a rectangle of the front panel. The circuit starts, stops and positions playback and learns the current position. Outside a run the element shows a still frame from the middle of the medium.</p>
<h2>Pins</h2>
<ul>
<li><b>|RUN</b> (input): a falling edge starts playback.</li>
<li><b>|STP</b> (input): a falling edge stops.</li>
<li><b>|RST</b> (input): a falling edge stops and jumps to position POS.</li>
<li><b>POS</b> (input): the target position in percent of the length, 0 to 100; a change jumps there at once.</li>
<li><b>POS</b> (output): the current position in percent.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A rectangle in which the video runs; for sound files it stays empty. The media file travels with a compiled program.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>Media</b>: section of the medium.</li>
<li><b>File [*.*]</b>: the video or sound file.</li>
<li><b>Hotkeys</b>: keys for the run: each row "Hotkey n" binds a key, with Shift, Ctrl or Alt if wished, to an action of the element: "= RUN", "= STP", "= RST".</li>
<li><b>Options</b>: section of the general entries.</li>
<li><b>Hint</b>: the text of the bubble shown when the mouse rests on the element.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board; choose the file on the front panel.</li>
<li>Connect push-buttons to |RUN and |STP.</li>
<li>Jump to a place with POS (input) and |RST; POS (output) shows the progress.</li>
</ol>
<h2>Example</h2>
<p>The example project "Medien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le lecteur média lit un fichier vidéo ou son dans un rectangle de la face avant. Le circuit démarre, arrête et positionne la lecture et connaît la position actuelle. Hors exécution, l'élément montre une image fixe du milieu du média.</p>
<h2>Broches</h2>
<ul>
<li><b>|RUN</b> (entrée) : un front descendant lance la lecture.</li>
<li><b>|STP</b> (entrée) : un front descendant arrête.</li>
<li><b>|RST</b> (entrée) : un front descendant arrête et saute à la position POS.</li>
<li><b>POS</b> (entrée) : la position cible en pourcentage de la durée, de 0 à 100 ; une modification y saute aussitôt.</li>
<li><b>POS</b> (sortie) : la position actuelle en pourcentage.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un rectangle dans lequel passe la vidéo ; pour un fichier son, il reste vide. Le fichier média accompagne le programme compilé.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>Media</b> : section du média.</li>
<li><b>Fichier [*.*]</b> : le fichier vidéo ou son.</li>
<li><b>Raccourci</b> : touches pour l'exécution : chaque ligne « Raccourci n » associe une touche, avec Maj, Ctrl ou Alt si on le souhaite, à une action de l'élément : « = RUN », « = STP », « = RST ».</li>
<li><b>Options</b> : section des indications générales.</li>
<li><b>Commentaire</b> : le texte de la bulle qui apparaît quand la souris s'arrête sur l'élément.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit ; choisissez le fichier sur la face avant.</li>
<li>Reliez des boutons-poussoirs à |RUN et |STP.</li>
<li>Sautez à un endroit avec POS (entrée) et |RST ; POS (sortie) indique la progression.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Medien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// R stands before L because it is output 0 in NameOutputs. The range follows from dividing 16-bit
// samples by 32767. The "current sample" comes from a buffer that has already been filled, so it
// trails the sound by about a quarter of a second. The settings follow the rows of Eigenschaften:
// the device row is added in either case, while Options, Name and the run-time switch are added at
// design time. A device changed during a run takes effect when the next run is prepared, because
// that is when the device is opened.
const THelpTextRegistrar kTBTAudioTrigger("TBTAudioTrigger",
R"kel(<p>Der Audioeingang nimmt während des Laufs fortlaufend den Stereo-Eingang der Soundkarte auf und gibt in jedem Schritt den aktuellen Abtastwert beider Kanäle aus, in Prozent der Vollaussteuerung. So lassen sich Geräusche oder Pegel auswerten.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>R</b> (Ausgang): der rechte Kanal, −100 bis 100 %.</li>
<li><b>L</b> (Ausgang): der linke Kanal, −100 bis 100 %.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Eingang</b>: das Aufnahmegerät aus der Liste der Soundkarten-Eingänge.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und das Aufnahmegerät wählen.</li>
<li>L und R an einen Y(t)-Schreiber oder über einen Trigger an die Logik führen.</li>
<li>Den Lauf starten; fehlt ein Gerät, bleiben die Ausgänge 0.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Medien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The audio input records the sound card's stereo input continuously during a run and outputs on every step the current sample of both channels, in percent of full scale. Noises or levels can thus be evaluated.</p>
<h2>Pins</h2>
<ul>
<li><b>R</b> (output): the right channel, −100 to 100 %.</li>
<li><b>L</b> (output): the left channel, −100 to 100 %.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>Input</b>: the recording device from the list of sound card inputs.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and choose the recording device.</li>
<li>Lead L and R to a Y(t) recorder, or through a trigger to the logic.</li>
<li>Start the run; without a device the outputs stay 0.</li>
</ol>
<h2>Example</h2>
<p>The example project "Medien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>L'entrée audio enregistre en continu l'entrée stéréo de la carte son pendant l'exécution et fournit à chaque pas l'échantillon actuel des deux canaux, en pourcentage de la pleine échelle. On peut ainsi évaluer des bruits ou des niveaux.</p>
<h2>Broches</h2>
<ul>
<li><b>R</b> (sortie) : le canal droit, de −100 à 100 %.</li>
<li><b>L</b> (sortie) : le canal gauche, de −100 à 100 %.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Entrée</b> : le périphérique d'enregistrement dans la liste des entrées de la carte son.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et choisissez le périphérique.</li>
<li>Menez L et R vers un enregistreur Y(t) ou, par un trigger, vers la logique.</li>
<li>Lancez l'exécution ; sans périphérique, les sorties restent à 0.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Medien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The edge rule is that of TBTSound::Calculate: the sound starts in the step where the input is
// low after a high one, so an input held low sounds once. An input that is low from the start of
// the run stays silent until it has been high. A file chosen while a run is active is heard from
// the next run on, since SimStart copies the path. Cutting off an earlier sound is the behaviour
// of PlaySoundFile, not of the component. The Options, Name and run-time entries correspond to the
// rows that Eigenschaften adds at design time.
const THelpTextRegistrar kTBTSound("TBTSound",
R"kel(<p>Das Soundmodul spielt eine WAV-Datei ab, wenn sein Eingang von high nach low wechselt, etwa als Signalton oder Ansage. Ein noch laufender Ton wird dabei abgebrochen.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>|E</b> (Eingang): fallende Flanke startet die Wiedergabe. Offen liest er high und spielt nie.</li>
</ul>
<h2>Einstellungen</h2>
<ul>
<li><b>Datei [*.wav]</b>: die abzuspielende Wave-Datei.</li>
<li><b>Optionen</b>: Abschnitt mit den allgemeinen Angaben; er erscheint nur, solange kein Lauf aktiv ist.</li>
<li><b>Name</b>: die Bezeichnung des Bauteils auf der Platine und in Listen.</li>
<li><b>Zur Laufzeit einstellbar</b>: angehakt lässt sich der Dialog auch während des Laufs öffnen, um Werte zu ändern.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und die WAV-Datei wählen.</li>
<li>Einen Taster oder ein Alarmsignal an |E legen.</li>
<li>Im Lauf ertönt die Datei bei jeder fallenden Flanke.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Medien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The sound module plays a WAV file when its input changes from high to low, for example as a signal tone or an announcement. A sound still playing is cut off.</p>
<h2>Pins</h2>
<ul>
<li><b>|E</b> (input): a falling edge starts playback. Unconnected it reads high and never plays.</li>
</ul>
<h2>Settings</h2>
<ul>
<li><b>File [*.wav]</b>: the wave file to play.</li>
<li><b>Options</b>: section with the general entries; it is shown only while no run is active.</li>
<li><b>Name</b>: the label of the component on the board and in lists.</li>
<li><b>Editable at run-time</b>: when ticked, the dialog can also be opened during a run to change values.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and choose the WAV file.</li>
<li>Connect a push-button or an alarm signal to |E.</li>
<li>During a run the file sounds on every falling edge.</li>
</ol>
<h2>Example</h2>
<p>The example project "Medien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le module sonore joue un fichier WAV quand son entrée passe de l'état haut à l'état bas, par exemple comme signal sonore ou annonce. Un son encore en cours est interrompu.</p>
<h2>Broches</h2>
<ul>
<li><b>|E</b> (entrée) : un front descendant lance la lecture. Non câblée, elle est haute et ne joue jamais.</li>
</ul>
<h2>Réglages</h2>
<ul>
<li><b>Fichier [*.wav]</b> : le fichier wave à jouer.</li>
<li><b>Options</b> : section des indications générales ; elle n'apparaît que hors exécution.</li>
<li><b>Nom</b> : le nom du composant sur le circuit et dans les listes.</li>
<li><b>Modifiable en mode-RUN</b> : coché, le dialogue peut aussi être ouvert pendant l'exécution pour modifier les valeurs.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et choisissez le fichier WAV.</li>
<li>Reliez un bouton-poussoir ou un signal d'alarme à |E.</li>
<li>Pendant l'exécution, le fichier retentit à chaque front descendant.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Medien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// Slides count from 1, which leaves 0 free for no picture: with five slides, 3 shows the third,
// and 9 shows the fifth. The input has no name on the board, so the pin list puts a placeholder in
// parentheses in its place. This text has no section on element settings, unlike those of the
// media player and the browser, because a double-click opens the slide tray, which the element's
// own section already describes. The note on compiled programs corresponds to CompileFiles, which
// gives every picture of the list.
const THelpTextRegistrar kTBTProjektor("TBTProjektor",
R"kel(<p>Der Diaprojektor zeigt auf der Frontplatte eines von mehreren Bildern aus einer geordneten Liste (Dias). Welches, bestimmt der Wert am Eingang; 0 zeigt kein Bild. Die Breite des Elements passt sich dem Seitenverhältnis des Bilds an.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>(ohne Namen)</b> (Eingang): die Nummer des Dias ab 1; größere Werte zeigen das letzte.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Bildrahmen. Per Doppelklick im Bearbeitungsmodus öffnet sich das Diamagazin: Bilder hinzufügen, entfernen und ordnen, mit Vorschau. Die Bilddateien reisen beim Kompilieren mit dem Programm.</p>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen.</li>
<li>Auf der Frontplatte das Element doppelklicken und die Bilder ins Magazin laden.</li>
<li>Einen Zähler oder eine Auswahl an den Eingang legen, um die Dias weiterzuschalten.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Medien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The slide projector shows on the front panel one of several pictures from an ordered list (slides). The value on its input chooses which; 0 shows no picture. The element's width follows the picture's aspect ratio.</p>
<h2>Pins</h2>
<ul>
<li><b>(no name)</b> (input): the number of the slide from 1; larger values show the last one.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A picture frame. Double-clicking it in edit mode opens the slide tray: add, remove and order pictures, with a preview. The picture files travel with a compiled program.</p>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board.</li>
<li>On the front panel double-click the element and load the pictures into the tray.</li>
<li>Connect a counter or a selection to the input to step through the slides.</li>
</ol>
<h2>Example</h2>
<p>The example project "Medien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le projecteur de diapositives affiche sur la face avant une image parmi une liste ordonnée (diapositives). La valeur de l'entrée choisit laquelle ; 0 n'affiche rien. La largeur de l'élément suit les proportions de l'image.</p>
<h2>Broches</h2>
<ul>
<li><b>(sans nom)</b> (entrée) : le numéro de la diapositive à partir de 1 ; une valeur plus grande montre la dernière.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Un cadre d'image. Un double-clic en mode édition ouvre le panier de diapositives : ajouter, retirer et ordonner les images, avec aperçu. Les fichiers d'images accompagnent le programme compilé.</p>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit.</li>
<li>Sur la face avant, double-cliquez sur l'élément et chargez les images dans le panier.</li>
<li>Reliez un compteur ou une sélection à l'entrée pour faire défiler les diapositives.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Medien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

// The pins stand in the order of NameInputs and NameOutputs, and $URL is both an input and an
// output. A changed address comes first: Calculate starts that navigation and leaves the edges for
// a later step. Of refresh, navigate, forward and back, at most one acts in a step. While a page
// loads the inputs are not read, so a pulse that falls and rises again during the load is missed,
// whereas an input that was high before it and is low after it still counts as a fall. A page
// without a title puts its address on $NME.
const THelpTextRegistrar kTBTBrowser("TBTBrowser",
R"kel(<p>Der Browser zeigt Webseiten in einem Rechteck der Frontplatte. Die Schaltung gibt die Adresse vor, lädt neu, blättert vor und zurück und erfährt Adresse und Titel der angezeigten Seite. Das Laden läuft im Hintergrund, damit die Simulation nicht wartet.</p>
<h2>Anschlüsse</h2>
<ul>
<li><b>$URL</b> (Eingang): die zu öffnende Adresse (Text); eine geänderte Adresse wird sofort geöffnet.</li>
<li><b>|RFR</b> (Eingang): fallende Flanke lädt die Seite neu.</li>
<li><b>|NAV</b> (Eingang): fallende Flanke öffnet die Adresse an $URL erneut.</li>
<li><b>|FWD</b> (Eingang): fallende Flanke: vorwärts.</li>
<li><b>|BCK</b> (Eingang): fallende Flanke: zurück.</li>
<li><b>|HME</b> (Eingang): fallende Flanke: Startseite.</li>
<li><b>/BSY</b> (Ausgang): high, solange der Browser lädt, low, wenn er bereit ist.</li>
<li><b>$NME</b> (Ausgang): der Titel der Seite.</li>
<li><b>$URL</b> (Ausgang): die Adresse der Seite.</li>
</ul>
<h2>Einstellungen</h2>
<p>Das Bauteil selbst hat keinen Einstellungsdialog; eingestellt wird sein Element auf der Frontplatte (siehe unten).</p>
<h2>Das Element auf der Frontplatte</h2>
<p>Ein Browserfenster auf der Frontplatte; es zeigt die Startseite oder die zuletzt besuchte Seite.</p>
<h2>Einstellungen des Elements</h2>
<p>Ein Doppelklick auf das Element im Bearbeitungsmodus der Frontplatte öffnet sie; ist das Bauteil zur Laufzeit einstellbar, auch während des Laufs.</p>
<ul>
<li><b>HOME</b>: die Adresse der Startseite.</li>
<li><b>URL</b>: die zuerst gezeigte Adresse.</li>
</ul>
<h2>So wird es benutzt</h2>
<ol>
<li>Das Bauteil auf die Platine ziehen und auf der Frontplatte die Startseite eintragen.</li>
<li>Eine $Eingabe an $URL legen.</li>
<li>Im Lauf eine Adresse eintippen und mit Enter bestätigen; ein Taster an |RFR lädt neu.</li>
</ol>
<h2>Beispiel</h2>
<p>Das Beispielprojekt „Medien.prj“ zeigt das Bauteil im Einsatz.</p>)kel",
R"kel(<p>The browser shows web pages in a rectangle of the front panel. The circuit gives the address, reloads, goes forward and back, and learns the address and title of the page shown. Loading runs in the background so that the simulation does not wait.</p>
<h2>Pins</h2>
<ul>
<li><b>$URL</b> (input): the address to open (text); a changed address is opened at once.</li>
<li><b>|RFR</b> (input): a falling edge reloads the page.</li>
<li><b>|NAV</b> (input): a falling edge opens the address on $URL again.</li>
<li><b>|FWD</b> (input): falling edge: forward.</li>
<li><b>|BCK</b> (input): falling edge: back.</li>
<li><b>|HME</b> (input): falling edge: home page.</li>
<li><b>/BSY</b> (output): high while the browser is loading, low when it is ready.</li>
<li><b>$NME</b> (output): the title of the page.</li>
<li><b>$URL</b> (output): the address of the page.</li>
</ul>
<h2>Settings</h2>
<p>The component itself has no settings dialog; its front panel element is set up instead (see below).</p>
<h2>The front panel element</h2>
<p>A browser window on the front panel; it shows the home page or the page visited last.</p>
<h2>Element settings</h2>
<p>Double-click the element while the front panel is in edit mode to open them; when the component is editable at run-time, during a run too.</p>
<ul>
<li><b>HOME</b>: the address of the home page.</li>
<li><b>URL</b>: the address shown first.</li>
</ul>
<h2>How to use it</h2>
<ol>
<li>Drag the component onto the board and enter the home page on the front panel.</li>
<li>Connect a $Edit to $URL.</li>
<li>During a run type an address and confirm with Enter; a push-button on |RFR reloads.</li>
</ol>
<h2>Example</h2>
<p>The example project "Medien.prj" (German examples folder) shows the component at work.</p>)kel",
R"kel(<p>Le navigateur affiche des pages web dans un rectangle de la face avant. Le circuit donne l'adresse, recharge, avance et recule, et connaît l'adresse et le titre de la page affichée. Le chargement se fait en arrière-plan pour que la simulation n'attende pas.</p>
<h2>Broches</h2>
<ul>
<li><b>$URL</b> (entrée) : l'adresse à ouvrir (texte) ; une adresse modifiée est ouverte aussitôt.</li>
<li><b>|RFR</b> (entrée) : un front descendant recharge la page.</li>
<li><b>|NAV</b> (entrée) : un front descendant ouvre de nouveau l'adresse de $URL.</li>
<li><b>|FWD</b> (entrée) : front descendant : page suivante.</li>
<li><b>|BCK</b> (entrée) : front descendant : page précédente.</li>
<li><b>|HME</b> (entrée) : front descendant : page d'accueil.</li>
<li><b>/BSY</b> (sortie) : haute pendant le chargement, basse quand le navigateur est prêt.</li>
<li><b>$NME</b> (sortie) : le titre de la page.</li>
<li><b>$URL</b> (sortie) : l'adresse de la page.</li>
</ul>
<h2>Réglages</h2>
<p>Le composant lui-même n'a pas de dialogue de réglages ; on règle son élément de la face avant (voir plus bas).</p>
<h2>L'élément de la face avant</h2>
<p>Une fenêtre de navigateur sur la face avant ; elle affiche la page d'accueil ou la dernière page visitée.</p>
<h2>Réglages de l'élément</h2>
<p>Un double-clic sur l'élément en mode édition de la face avant les ouvre ; si le composant est modifiable en mode-RUN, aussi pendant l'exécution.</p>
<ul>
<li><b>HOME</b> : l'adresse de la page d'accueil.</li>
<li><b>URL</b> : l'adresse affichée en premier.</li>
</ul>
<h2>Mode d'emploi</h2>
<ol>
<li>Glissez le composant sur le circuit et saisissez la page d'accueil sur la face avant.</li>
<li>Reliez une $Entrée à $URL.</li>
<li>Pendant l'exécution, tapez une adresse et validez avec Entrée ; un bouton-poussoir sur |RFR recharge la page.</li>
</ol>
<h2>Exemple</h2>
<p>Le projet d'exemple « Medien.prj » (dossier des exemples allemands) montre le composant en action.</p>)kel");

}  // namespace
