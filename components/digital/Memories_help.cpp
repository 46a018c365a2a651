// Help texts of the ROM, the RAM and the I2C master.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// The memory editor opens on a double click; both memories share it.
const T3 kEditor{
    "<li>Ein Doppelklick öffnet den Speichereditor <b>Speicher RAM/ROM</b>. Die Tabelle zeigt den Inhalt, wahlweise "
    "unter <b>Darstellung</b> als <b>Hex</b>, <b>Binär</b> (ein Doppelklick kippt ein Bit) oder <b>Dezimal</b>; "
    "Zellen werden direkt überschrieben, ungültige Eingaben werden abgewiesen.</li>"
    "<li><b>Speichergrösse [Byte]</b>: 256 bis 64k; sie bestimmt die Zahl der Adresseingänge (8 bis 16). Nur "
    "außerhalb eines Laufs änderbar.</li>"
    "<li><b>Füllbyte (dez)</b> mit <b>Füllen...</b>: schreibt den Wert 0 … 255 in den ganzen Speicher (nach "
    "Rückfrage).</li>"
    "<li><b>Laden...</b> und <b>Speichern...</b>: liest oder schreibt eine Speicher-Textdatei, je Zeile ein Byte als "
    "zwei Hex-Ziffern.</li>"
    "<li><b>Datei bei Simulationsbeginn einlesen:</b> mit Dateiname: der Inhalt wird bei jedem Start aus dieser Datei "
    "geladen (gesucht neben dem Projekt, dann im Datenordner); fehlt sie, ist der Speicher 0.</li>"
    "<li><b>Zur Laufzeit einstellbar</b>: der Editor lässt sich auch während eines Laufs öffnen.</li>",
    "<li>A double click opens the memory editor <b>Memory RAM/ROM</b>. The grid shows the contents, under "
    "<b>Display</b> as <b>Hex</b>, <b>Binary</b> (a double click flips a bit) or <b>Decimal</b>; cells are "
    "overwritten directly, invalid entries are refused.</li>"
    "<li><b>Memory size [bytes]</b>: 256 to 64k; it sets the number of address inputs (8 to 16). Can be changed only "
    "outside a run.</li>"
    "<li><b>Fill byte [Dec]</b> with <b>Fill...</b>: writes the value 0 … 255 into the whole memory (after a "
    "question).</li>"
    "<li><b>Load...</b> and <b>Save...</b>: read or write a memory text file, one byte per line as two hex "
    "digits.</li>"
    "<li><b>Load file on project start</b> with a file name: the contents are loaded from this file at every start "
    "(looked for beside the project, then in the data folder); when it is missing the memory is 0.</li>"
    "<li><b>Editable at run-time</b>: the editor can be opened during a run as well.</li>",
    "<li>Un double-clic ouvre l'éditeur de mémoire <b>Mémoire RAM/ROM</b>. La grille montre le contenu, sous "
    "<b>Affichage</b> en <b>Hex</b>, <b>Binaire</b> (un double-clic inverse un bit) ou <b>Décimal</b> ; les "
    "cellules se modifient directement, les saisies incorrectes sont refusées.</li>"
    "<li><b>Taille mémoire [octets]</b> : de 256 à 64k ; elle fixe le nombre d'entrées d'adresse (8 à 16). "
    "Modifiable seulement hors exécution.</li>"
    "<li><b>Remplir octet</b> avec <b>Remplir...</b> : écrit la valeur 0 … 255 dans toute la mémoire (après "
    "confirmation).</li>"
    "<li><b>Charger...</b> et <b>Sauver...</b> : lisent ou écrivent un fichier texte de mémoire, un octet par ligne "
    "en deux chiffres hexadécimaux.</li>"
    "<li><b>Charger fichier au démarrage du projet</b> avec un nom de fichier : le contenu est chargé de ce fichier "
    "à chaque démarrage (cherché à côté du projet, puis dans le dossier des données) ; s'il manque, la mémoire vaut "
    "0.</li>"
    "<li><b>Modifiable en mode-RUN</b> : l'éditeur s'ouvre aussi pendant une exécution.</li>"};

// Shared by the ROM and RAM pages, so it has to stay true for both. The number k is AddressBits()
// of the component, and the size follows as 2^k bytes: k = 8 gives pins A0 to A7 and 256 bytes, k
// = 16 gives A0 to A15 and 65536 bytes. The flag true marks an input, as it does in the other pin
// entries.
const PinDoc kAddress{"A0 … A<i>k</i>-1", true,
                      {"die Adresse, A0 ist das niedrigste Bit; k = 8 … 16 je nach Speichergröße.",
                       "the address, A0 is the lowest bit; k = 8 … 16 by the memory size.",
                       "l'adresse, A0 est le bit de poids faible ; k = 8 … 16 selon la taille mémoire."}};

// Each text is a triple in the order German, English, French. Fields are set by name and must
// follow the order in which the struct declares them; a field left out keeps its default. There is
// no .values here, because the circuit has no way to write into a ROM. For the ROM each input is
// an address input, so the 10 inputs named in the introduction give 2^10 = 1024 bytes. The
// settings text is shared with the RAM, so a change to it shows on both pages.
const TDocPage kRom("TBTROM",
                    {.intro = {"Ein Festwertspeicher (ROM) von 256 Byte bis 64 KB mit 8 Datenausgängen: er gibt das Byte "
                               "an der anliegenden Adresse aus. Der Inhalt wird im Speichereditor eingegeben und mit dem "
                               "Projekt gespeichert. Neu hat er 10 Adresseingänge (1024 Byte, alle 0).",
                               "A read-only memory (ROM) of 256 bytes to 64 KB with 8 data outputs: it puts out the byte "
                               "at the address present. The contents are entered in the memory editor and saved with "
                               "the project. When new it has 10 address inputs (1024 bytes, all 0).",
                               "Une mémoire morte (ROM) de 256 octets à 64 Ko avec 8 sorties de données : elle délivre "
                               "l'octet situé à l'adresse présente. Le contenu se saisit dans l'éditeur de mémoire et "
                               "s'enregistre avec le projet. À la création, elle a 10 entrées d'adresse (1024 octets, "
                               "tous à 0)."},
                     .pins = {kAddress,
                              {"D0 … D7", false,
                               {"das gelesene Byte, D0 ist das niedrigste Bit.", "the byte read, D0 is the lowest bit.",
                                "l'octet lu, D0 est le bit de poids faible."}}},
                     .settings = kEditor,
                     .howto = {"Einen Zähler an die Adresseingänge legen und im Editor eine Folge von Mustern "
                               "eintragen: die Ausgänge spielen sie der Reihe nach ab (Lauflicht, Zeichengenerator, "
                               "Wertetabelle).",
                               "Connect a counter to the address inputs and enter a sequence of patterns in the editor: "
                               "the outputs play them one after the other (running light, character generator, look-up "
                               "table).",
                               "Relier un compteur aux entrées d'adresse et saisir une suite de motifs dans l'éditeur : "
                               "les sorties les restituent l'un après l'autre (chenillard, générateur de caractères, "
                               "table de valeurs)."},
                     .example = "Speicher_Lauflicht.prj"});

// Besides the address the RAM has nine more inputs, eight for data and one for |R/W, so a new one
// with 8 address inputs has 17 inputs and 2^8 = 256 bytes. Writing hangs on the change of |R/W and
// not on its low level: holding it low writes once, and another write needs it to go high first.
// An open |R/W reads high all the time, so that change never comes and the memory can only be
// read. Unlike the ROM it has a .values text, since a run can alter the contents.
const TDocPage kRam("TBTRAM",
                    {.intro = {"Ein Schreib-Lese-Speicher (RAM) von 256 Byte bis 64 KB mit 8 Dateneingängen und 8 "
                               "Datenausgängen. Solange |R/W High ist, wird gelesen; jeder Wechsel von High nach Low "
                               "schreibt das Byte an Di0 … Di7 einmal an die anliegende Adresse. Neu hat er 8 "
                               "Adresseingänge (256 Byte).",
                               "A read-write memory (RAM) of 256 bytes to 64 KB with 8 data inputs and 8 data outputs. "
                               "While |R/W is high it reads; every change from high to low writes the byte on Di0 … Di7 "
                               "once to the address present. When new it has 8 address inputs (256 bytes).",
                               "Une mémoire vive (RAM) de 256 octets à 64 Ko avec 8 entrées et 8 sorties de données. "
                               "Tant que |R/W est haute, elle lit ; chaque passage de haut à bas écrit une fois l'octet "
                               "présent sur Di0 … Di7 à l'adresse présente. À la création, elle a 8 entrées d'adresse "
                               "(256 octets)."},
                     .pins = {kAddress,
                              {"Di0 … Di7", true,
                               {"das zu schreibende Byte, Di0 ist das niedrigste Bit.", "the byte to write, Di0 is the "
                                                                                         "lowest bit.",
                                "l'octet à écrire, Di0 est le bit de poids faible."}},
                              {"|R/W", true,
                               {"High: lesen; High nach Low: schreiben; Low: die Ausgänge halten den zuletzt gelesenen "
                                "Wert. Offen liest er High (nur lesen).",
                                "high: read; high to low: write; low: the outputs hold the last value read. Open, it "
                                "reads high (read only).",
                                "haute : lecture ; haut vers bas : écriture ; basse : les sorties gardent la dernière "
                                "valeur lue. Ouverte, elle est lue haute (lecture seule)."}},
                              {"D0 … D7", false,
                               {"das gelesene Byte.", "the byte read.", "l'octet lu."}}},
                     .settings = kEditor,
                     .values = {"Geschriebene Bytes ändern den Inhalt des Bauteils selbst und werden mit dem Projekt "
                                "gespeichert – außer wenn „Datei bei Simulationsbeginn einlesen“ den Inhalt bei jedem "
                                "Start neu lädt.",
                                "Bytes written change the component's own contents and are saved with the project – "
                                "unless \"Load file on project start\" reloads the contents at every start.",
                                "Les octets écrits modifient le contenu du composant lui-même et sont enregistrés avec "
                                "le projet – sauf si « Charger fichier au démarrage du projet » recharge le contenu à "
                                "chaque démarrage."},
                     .howto = {"Adresse und Daten anlegen, dann |R/W kurz auf Low ziehen (z. B. mit einem Taster oder "
                               "Monoflop): das Byte ist geschrieben und erscheint beim nächsten Lesen an D0 … D7.",
                               "Set up address and data, then pull |R/W low briefly (e.g. with a push-button or a "
                               "mono-flop): the byte is written and appears on D0 … D7 at the next read.",
                               "Présenter l'adresse et les données, puis tirer brièvement |R/W à l'état bas (p. ex. "
                               "avec un bouton-poussoir ou un monoflop) : l'octet est écrit et apparaît sur D0 … D7 à "
                               "la lecture suivante."},
                     .example = "Speicher_Lauflicht.prj"});

// The two line outputs are inverted against the bus: high on /SDA pulls the line low. That is why
// the how-to asks for SDA to be read back, since acknowledges and received bits come from there.
// By the I2C standard the 7-bit address fills the upper bits of the byte sent and bit 0 gives the
// direction: address 80 goes out as 160 for writing and 161 for reading. The loop range repeats
// kMaxLoops and must change with it. The free bus that |NOW needs concerns other masters too, as
// they share one busy mark. Button names are the same in all languages.
const TDocPage kI2c(
    "TBT_I2C_Master",
    {.intro = {"Der I²C-Master steuert einen I²C-Bus aus der Schaltung heraus. Im Dialog wird eine Befehlsfolge "
               "geschrieben (Start, Adresse senden, Datenbyte senden, auf Bestätigung warten, Byte empfangen, Stopp, "
               "Schleife); eine fallende Flanke an |NOW führt sie aus. Die Leitungen werden wie mit offenen Kollektoren "
               "getrieben: /SCL und /SDA High ziehen die Leitung auf Low.",
               "The I²C master drives an I²C bus from the circuit. In its dialog a command sequence is written (start, "
               "send address, send data byte, wait for acknowledge, receive byte, stop, loop); a falling edge on |NOW "
               "runs it. The lines are driven as by open collectors: /SCL and /SDA high pull the line low.",
               "Le maître I²C pilote un bus I²C depuis le circuit. Dans sa boîte de dialogue, on écrit une séquence de "
               "commandes (start, envoi d'adresse, envoi d'octet, attente d'acquittement, réception d'octet, stop, "
               "boucle) ; un front descendant sur |NOW l'exécute. Les lignes sont pilotées comme par des collecteurs "
               "ouverts : /SCL et /SDA hautes tirent la ligne à l'état bas."},
     .pins = {{"SDA", true, {"der Pegel der Datenleitung (gelesen beim Empfangen und Bestätigen).",
                             "the level of the data line (read when receiving and on acknowledge).",
                             "le niveau de la ligne de données (lu en réception et à l'acquittement)."}},
              {"SCL", true, {"nur zum Verdrahten; wird nicht gelesen.", "for wiring only; not read.",
                             "pour le câblage seulement ; non lue."}},
              {"ADR", true, {"die 7-Bit-Slave-Adresse 0 … 127 (Analogwert, gerundet).",
                             "the 7-bit slave address 0 … 127 (analog value, rounded).",
                             "l'adresse esclave sur 7 bits, 0 … 127 (valeur analogique, arrondie)."}},
              {"$WR", true, {"die zu sendenden Bytes als Text, ein Zeichen je Byte.", "the bytes to send as text, one "
                                                                                       "character per byte.",
                             "les octets à envoyer sous forme de texte, un caractère par octet."}},
              {"CLK", true, {"Phasentakt, wenn „Internal CLK“ aus ist: jeder Pegelwechsel führt eine Busphase aus.",
                             "phase clock when \"Internal CLK\" is off: every level change performs one bus phase.",
                             "horloge des phases si « Internal CLK » est désactivé : chaque changement de niveau "
                             "exécute une phase."}},
              {"|NOW", true, {"Start: die fallende Flanke führt die Befehlsfolge aus, wenn der Bus frei ist.",
                              "start: the falling edge runs the command sequence when the bus is free.",
                              "démarrage : le front descendant exécute la séquence si le bus est libre."}},
              {"ERR", false, {"High, wenn eine Bestätigung länger als 1 s ausblieb.", "high when an acknowledge did not "
                                                                                     "come within 1 s.",
                              "haute quand un acquittement n'est pas venu en 1 s."}},
              {"BSY", false, {"High, solange Busphasen ausstehen.", "high while bus phases are pending.",
                              "haute tant que des phases sont en attente."}},
              {"$RD", false, {"die empfangenen Bytes als Text, nach dem Ende der Übertragung.",
                              "the bytes received as text, after the transfer ends.",
                              "les octets reçus sous forme de texte, après la fin du transfert."}},
              {"/SCL, /SDA", false, {"High zieht die Leitung auf Low, Low gibt sie frei.",
                                     "high pulls the line low, low releases it.",
                                     "haute tire la ligne à l'état bas, basse la libère."}}},
     .settings = {"<li>Dialog <b>I2C MASTER</b>, Liste <b>I2C COMMAND SEQUENCE</b>: die Schaltflächen START, STOP, SEND "
                  "READ ADRESS, SEND WRITE ADRESS, SEND DATA BYTE, RECEIVE DATA BYTE, ACKNOWLEDGE, WAIT ACKNOWLEDGE, NO "
                  "ACKNOWLEDGE, LOOP START und LOOP END fügen einen Schritt ein, DELETE löscht den markierten.</li>"
                  "<li><b>Internal CLK</b>: eine Busphase je Simulationsschritt (Vorgabe); aus: eine Phase je "
                  "Pegelwechsel an CLK.</li><li><b>Loops:</b> wie oft der Teil zwischen LOOP START und LOOP END läuft "
                  "(1 … 100000).</li>",
                  "<li>Dialog <b>I2C MASTER</b>, list <b>I2C COMMAND SEQUENCE</b>: the buttons START, STOP, SEND READ "
                  "ADRESS, SEND WRITE ADRESS, SEND DATA BYTE, RECEIVE DATA BYTE, ACKNOWLEDGE, WAIT ACKNOWLEDGE, NO "
                  "ACKNOWLEDGE, LOOP START and LOOP END insert a step, DELETE deletes the selected one.</li>"
                  "<li><b>Internal CLK</b>: one bus phase per simulation step (the default); off: one phase per level "
                  "change on CLK.</li><li><b>Loops:</b> how often the part between LOOP START and LOOP END runs "
                  "(1 … 100000).</li>",
                  "<li>Boîte <b>I2C MASTER</b>, liste <b>I2C COMMAND SEQUENCE</b> : les boutons START, STOP, SEND READ "
                  "ADRESS, SEND WRITE ADRESS, SEND DATA BYTE, RECEIVE DATA BYTE, ACKNOWLEDGE, WAIT ACKNOWLEDGE, NO "
                  "ACKNOWLEDGE, LOOP START et LOOP END insèrent une étape, DELETE efface celle qui est marquée.</li>"
                  "<li><b>Internal CLK</b> : une phase de bus par pas de simulation (par défaut) ; désactivé : une phase "
                  "par changement de niveau sur CLK.</li><li><b>Loops:</b> nombre de passages de la partie entre LOOP "
                  "START et LOOP END (1 … 100000).</li>"},
     .howto = {"Schreiben eines Bytes: START, SEND WRITE ADRESS, WAIT ACKNOWLEDGE, SEND DATA BYTE, WAIT ACKNOWLEDGE, "
               "STOP. Die Adresse an ADR, den Text an $WR, dann |NOW kurz auf Low. /SCL und /SDA an das Bus-Interface, "
               "SDA zurücklesen. Solange BSY High ist, wird eine neue Anforderung ignoriert.",
               "Writing a byte: START, SEND WRITE ADRESS, WAIT ACKNOWLEDGE, SEND DATA BYTE, WAIT ACKNOWLEDGE, STOP. Put "
               "the address on ADR, the text on $WR, then pull |NOW low briefly. Connect /SCL and /SDA to the bus "
               "interface and read SDA back. While BSY is high a new request is ignored.",
               "Écrire un octet : START, SEND WRITE ADRESS, WAIT ACKNOWLEDGE, SEND DATA BYTE, WAIT ACKNOWLEDGE, STOP. "
               "Mettre l'adresse sur ADR, le texte sur $WR, puis tirer brièvement |NOW à l'état bas. Relier /SCL et "
               "/SDA à l'interface du bus et relire SDA. Tant que BSY est haute, une nouvelle demande est ignorée."},
     .example = "I2C_Master.prj"});

}  // namespace
