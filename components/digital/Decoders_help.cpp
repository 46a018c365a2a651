// Help texts of the decoders, the address decoder and the bus driver.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// The digit is the sum of the weights of the high inputs: S0 and S2 high give 1 + 4 = 5, which
// lights a, c, d, f and g. Because codes 10 to 15 are dark, a 4-bit binary counter wired as
// described shows nothing for six of its sixteen counts. The note on the start goes with LastCode
// in the decoder class: its -1 equals no code, so the first step writes even for the digit 0. The
// page lists the segments from a to g, while the class has its outputs from g to a.
const TDocPage kSeg7(
    "TBTSeg7Decoder",
    {.intro = {"Der 7-Segment-Dekoder wandelt eine BCD-Ziffer 0 … 9 an seinen Eingängen in die sieben Segmentsignale a … "
               "g einer 7-Segment-Anzeige um. Ein High-Ausgang bedeutet: das Segment leuchtet. Die Codes 10 … 15 "
               "schalten alle Segmente dunkel.",
               "The 7-segment decoder turns a BCD digit 0 … 9 on its inputs into the seven segment signals a … g of a "
               "7-segment display. A high output means: the segment is lit. The codes 10 … 15 darken all segments.",
               "Le décodeur 7 segments convertit un chiffre BCD 0 … 9 présent sur ses entrées en sept signaux de "
               "segment a … g pour un afficheur 7 segments. Une sortie haute signifie : le segment est allumé. Les "
               "codes 10 … 15 éteignent tous les segments."},
     .pins = {{"S0 … S3", true,
               {"die Ziffer als Binärzahl, S0 zählt 1, S3 zählt 8.", "the digit as a binary number, S0 counts 1, S3 counts 8.",
                "le chiffre en binaire, S0 vaut 1, S3 vaut 8."}},
              {"a … g", false,
               {"die Segmente: a oben, b rechts oben, c rechts unten, d unten, e links unten, f links oben, g Mitte.",
                "the segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.",
                "les segments : a en haut, b en haut à droite, c en bas à droite, d en bas, e en bas à gauche, f en "
                "haut à gauche, g au milieu."}}},
     .pinsNote = {"Zu Beginn eines Laufs leuchten alle Segmente bis zum ersten Schritt; danach werden die Ausgänge nur "
                  "bei einer Änderung des Codes geschrieben.",
                  "At the start of a run all segments are lit until the first step; after that the outputs are written "
                  "only when the code changes.",
                  "Au début d'une exécution, tous les segments sont allumés jusqu'au premier pas ; ensuite, les sorties "
                  "ne sont écrites que lorsque le code change."},
     .howto = {"Die Ausgänge eines 4-Bit-Zählers an S0 … S3 legen und a … g mit den Segmenten einer 7-Segment-Anzeige "
               "(oder einzelnen LEDs) verbinden.",
               "Connect the outputs of a 4-bit counter to S0 … S3 and a … g to the segments of a 7-segment display (or "
               "to single LEDs).",
               "Relier les sorties d'un compteur 4 bits à S0 … S3 et a … g aux segments d'un afficheur 7 segments (ou à "
               "des LED isolées)."},
     .example = "02_Takt_Zaehler.prj"});

// Once a step has run, at most one output is high: B0 and B1 high give 1 + 2 = 3 and so D3. Since
// open inputs read high, a bit left unconnected adds its weight. With B3 open, digit 1 becomes 8 +
// 1 = 9 and raises D9, and digit 2 becomes 10, which leaves all ten low. An unused high bit
// therefore has to be tied low. Before the first step the one-of-ten rule does not hold, so
// whatever hangs on the outputs sees ten high levels first.
const TDocPage kBcd("TBTBCDDekoder",
                    {.intro = {"Der BCD-Dekoder (1 aus 10) macht aus einer BCD-Ziffer 0 … 9 genau einen High-Ausgang: "
                               "bei der Ziffer 3 ist D3 High, alle anderen Low. Die Codes 10 … 15 lassen alle zehn "
                               "Ausgänge Low.",
                               "The BCD decoder (1 of 10) makes exactly one output high from a BCD digit 0 … 9: for the "
                               "digit 3, D3 is high and all others low. The codes 10 … 15 leave all ten outputs low.",
                               "Le décodeur BCD (1 parmi 10) met exactement une sortie à l'état haut pour un chiffre "
                               "BCD 0 … 9 : pour le chiffre 3, D3 est haute et toutes les autres basses. Les codes "
                               "10 … 15 laissent les dix sorties basses."},
                     .pins = {{"B0 … B3", true,
                               {"die Ziffer als Binärzahl, B0 zählt 1, B3 zählt 8. Offen lesen sie High (Code 15: alle "
                                "Ausgänge Low).",
                                "the digit as a binary number, B0 counts 1, B3 counts 8. Open, they read high (code 15: "
                                "all outputs low).",
                                "le chiffre en binaire, B0 vaut 1, B3 vaut 8. Ouvertes, elles sont lues hautes (code "
                                "15 : toutes les sorties basses)."}},
                              {"D0 … D9", false,
                               {"der Ausgang der anliegenden Ziffer ist High.", "the output of the digit present is high.",
                                "la sortie du chiffre présent est haute."}}},
                     .pinsNote = {"Zu Beginn eines Laufs sind alle zehn Ausgänge High, bis der erste Schritt rechnet.",
                                  "At the start of a run all ten outputs are high until the first step computes.",
                                  "Au début d'une exécution, les dix sorties sont hautes jusqu'au premier pas de calcul."},
                     .howto = {"Zum Beispiel hinter einem Dekadenzähler, um zehn LEDs nacheinander leuchten zu lassen.",
                               "For example behind a decade counter, to light ten LEDs one after the other.",
                               "Par exemple derrière un compteur décimal, pour allumer dix LED l'une après l'autre."},
                     .example = "16_Dekoder.prj"});

// Both ends count as inside, so 0010 to 001F selects sixteen addresses, and equal ends select a
// single one. The number of inputs limits what can match: with 8 of them the highest address is
// 255, or 00FF, so a range starting at 0100 needs 16 inputs to be reached. The rule for characters
// that are no hex digits is that of HexToWord, which also looks at just the last four characters:
// 1G is read as 10, which is 16. Each settings text holds two list items, and the comma after the
// second starts the next language.
const TDocPage kAdec(
    "TBTAdressdekoder",
    {.intro = {"Der Adressdekoder meldet, ob eine Adresse an seinen Eingängen in einem eingestellten Bereich liegt: CS "
               "ist High, wenn Anfang ≤ Adresse ≤ Ende. So lässt sich z. B. ein Speicher oder ein Register nur für "
               "bestimmte Adressen freigeben.",
               "The address decoder reports whether an address on its inputs lies in a set range: CS is high when "
               "start ≤ address ≤ end. This enables a memory or a register for certain addresses only, for example.",
               "Le décodeur d'adresses signale si une adresse présente sur ses entrées se trouve dans une plage "
               "réglée : CS est haute quand début ≤ adresse ≤ fin. On peut ainsi valider une mémoire ou un registre "
               "pour certaines adresses seulement."},
     .pins = {{"A0 … A<i>n</i>-1", true,
               {"die Adresse als Binärzahl, A0 ist das niedrigste Bit; n = 2, 4, 8 (neu) oder 16 Eingänge.",
                "the address as a binary number, A0 is the lowest bit; n = 2, 4, 8 (when new) or 16 inputs.",
                "l'adresse en binaire, A0 est le bit de poids faible ; n = 2, 4, 8 (à la création) ou 16 entrées."}},
              {"CS", false,
               {"High, solange die Adresse im Bereich liegt (in jedem Schritt geschrieben).",
                "high while the address lies in the range (written in every step).",
                "haute tant que l'adresse est dans la plage (écrite à chaque pas)."}}},
     .settings = {"<li><b>Eingänge</b>: 2, 4, 8 oder 16 Adresseingänge (nur außerhalb eines Laufs änderbar).</li>"
                  "<li><b>Adressbereich [hex]</b>: Anfang und Ende als Hexadezimalzahl 0000 … FFFF; „10“ bis „1F“ "
                  "wählt die Adressen 16 … 31. Ein Zeichen, das keine Hex-Ziffer ist, zählt als 0. Liegt der Anfang "
                  "über dem Ende, wird nie gewählt. Der Hinweis zeigt den Bereich (z. B. h0010 - h001F).</li>",
                  "<li><b>Inputs</b>: 2, 4, 8 or 16 address inputs (can be changed only outside a run).</li>"
                  "<li><b>Address range [hex]</b>: start and end as hexadecimal numbers 0000 … FFFF; \"10\" to "
                  "\"1F\" selects the addresses 16 … 31. A character that is no hex digit counts as 0. A start above "
                  "the end never selects. The hint shows the range (e.g. h0010 - h001F).</li>",
                  "<li><b>Entrées</b> : 2, 4, 8 ou 16 entrées d'adresse (modifiable seulement hors exécution).</li>"
                  "<li><b>Gamme d´adress [hex]</b> : début et fin en hexadécimal 0000 … FFFF ; « 10 » à « 1F » "
                  "choisit les adresses 16 … 31. Un caractère qui n'est pas un chiffre hexadécimal compte pour 0. Un "
                  "début supérieur à la fin ne sélectionne jamais. L'info-bulle montre la plage (p. ex. h0010 - "
                  "h001F).</li>"},
     .options = true,
     .howto = {"Die Adressleitungen (z. B. die Ausgänge eines Zählers) an A0 … verdrahten, den Bereich im Dialog "
               "eintragen und CS an den Freigabeeingang des Bausteins legen, der nur in diesem Bereich arbeiten soll.",
               "Wire the address lines (e.g. the outputs of a counter) to A0 …, enter the range in the dialog and "
               "connect CS to the enable input of the component that is to work only in that range.",
               "Câbler les lignes d'adresse (p. ex. les sorties d'un compteur) sur A0 …, saisir la plage dans la boîte "
               "de dialogue et relier CS à l'entrée de validation du composant qui ne doit agir que dans cette "
               "plage."}});

// Inputs and outputs share the names D0 upwards, so the true or false after the name is what tells
// the two entries apart. EN follows the data inputs, so its position moves with the size: with 8
// lines it is the ninth input, with 16 the seventeenth. Released outputs have to give 0 V even
// when inverted, because an inverted output would otherwise hold a shared line high. The shared
// lines act as a wired OR: two drivers enabled together with 0101 and 0011 show 0111, hence the
// advice to enable one at a time.
const TDocPage kBus(
    "TBTBustreiber",
    {.intro = {"Der digitale Bustreiber gibt 2 bis 16 Leitungen weiter, solange EN High ist, und gibt sie sonst frei: "
               "dann liegen alle Ausgänge auf 0 V und tragen nichts zu einem Netz bei. Mehrere Bustreiber an "
               "denselben Leitungen bilden so einen Bus, auf dem nur der freigegebene Treiber High-Pegel zeigt.",
               "The digital bus driver passes 2 to 16 lines while EN is high and releases them otherwise: then all "
               "outputs are at 0 V and add nothing to a net. Several bus drivers on the same lines thus form a bus on "
               "which only the enabled driver's high levels show.",
               "Le driver de bus digital transmet 2 à 16 lignes tant que EN est haute et les libère sinon : toutes les "
               "sorties sont alors à 0 V et n'apportent rien au réseau. Plusieurs drivers sur les mêmes lignes forment "
               "ainsi un bus sur lequel seuls les niveaux hauts du driver validé apparaissent."},
     .pins = {{"D0 … D<i>n</i>-1", true,
               {"die Dateneingänge (n = 2, 4, 8 oder 16; neu 8).", "the data inputs (n = 2, 4, 8 or 16; 8 when new).",
                "les entrées de données (n = 2, 4, 8 ou 16 ; 8 à la création)."}},
              {"EN", true,
               {"Freigabe (immer der letzte Eingang): High gibt durch, Low gibt frei.",
                "enable (always the last input): high passes, low releases.",
                "validation (toujours la dernière entrée) : haute, transmet ; basse, libère."}},
              {"D0 … D<i>n</i>-1", false,
               {"die Ausgänge; Dk liegt auf der Höhe des Eingangs Dk. Freigegeben liefern sie 0 V, auch wenn sie "
                "invertiert sind.",
                "the outputs; Dk sits level with the input Dk. Released, they give 0 V, even when inverted.",
                "les sorties ; Dk est au niveau de l'entrée Dk. Libérées, elles donnent 0 V, même inversées."}}},
     .settings = {"<li><b>Kanäle</b>: 2, 4, 8 oder 16 Leitungen. Eine Änderung legt die Anschlüsse neu an.</li>",
                  "<li><b>Channels</b>: 2, 4, 8 or 16 lines. A change creates the pins anew.</li>",
                  "<li><b>Canaux</b> : 2, 4, 8 ou 16 lignes. Un changement recrée les broches.</li>"},
     .howto = {"Die Ausgänge mehrerer Treiber auf dieselben Leitungen legen und immer nur einen über EN freigeben, z. B. "
               "mit einem Demultiplexer.",
               "Connect the outputs of several drivers to the same lines and enable only one at a time through EN, "
               "for example with a demultiplexer.",
               "Relier les sorties de plusieurs drivers aux mêmes lignes et n'en valider qu'un à la fois par EN, par "
               "exemple avec un démultiplexeur."}});

}  // namespace
