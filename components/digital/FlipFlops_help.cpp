// Help texts of the flip-flops.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// The shared entries stand above the pages because objects in one source file are initialised from
// top to bottom; a page placed higher could be built from entries not yet constructed. The flag
// after the name is true for inputs and false for outputs. The texts run German, English, French.
// Adjacent literals join, so a lost comma between two languages would merge them and move the
// French text into the English place.
const PinDoc kQ{"Q", false, {"der gespeicherte Zustand.", "the stored state.", "l'état mémorisé."}};
// The pages list this entry before kQ because /Q is output 0 and Q is output 1, the numbering that
// WriteQ in DigitalCommon.h uses. With Q high, output 0 is low and output 1 is high.
const PinDoc kNotQ{"/Q", false, {"der umgekehrte Zustand.", "the inverted state.", "l'état inversé."}};
// First input on the three master-slave pages. Low is the active level, so an open pin, which
// reads high, leaves the flip-flop to its clock. The tie with /R is told only in the kAsyncR
// entry, so a page that lists this pin needs that one too.
const PinDoc kAsyncS{"/S", true,
                     {"Setzen ohne Takt, wirkt solange Low: Q wird High.",
                      "set without a clock, acts while low: Q goes high.",
                      "mise à 1 sans horloge, agit tant qu'elle est basse : Q passe à l'état haut."}};
// Settles the tie between the two asynchronous pins: /S low with /R high gives Q high, and /R low
// gives Q low whatever /S is. With both high the clock decides. The active level is the opposite
// of S and R on the plain RS page, which act while high, so these entries do not fit there.
const PinDoc kAsyncR{"/R", true,
                     {"Rücksetzen ohne Takt, wirkt solange Low: Q wird Low. Sind /S und /R beide Low, gewinnt /R.",
                      "reset without a clock, acts while low: Q goes low. With /S and /R both low, /R wins.",
                      "remise à 0 sans horloge, agit tant qu'elle est basse : Q passe à l'état bas. Si /S et /R "
                      "sont bas tous les deux, /R l'emporte."}};
// For clocks that work by edges; the two pages whose C1 works by level carry an entry of their
// own, named without the bar. Both edges are told together because the data inputs need both to
// reach Q. With D high at the rise and low again before the fall, Q still goes high at the fall.
const PinDoc kEdgeClock{"|C1", true,
                        {"Takt: bei steigender Flanke übernimmt der Master die Daten, bei fallender Flanke gibt der "
                         "Slave sie an Q weiter.",
                         "clock: the master takes the data at the rising edge, the slave passes them to Q at the "
                         "falling edge.",
                         "horloge : le maître prend les données au front montant, l'esclave les transmet à Q au "
                         "front descendant."}};

// One text for the three pages that use kEdgeClock, so a change here must suit them all. Clock
// readings of low, high, low in three successive steps give a rising edge at the second step and a
// falling edge at the third, which is when Q takes the new value. A pulse that starts and ends
// between two readings shows the same level twice and makes no edge, just as an open input does.
const T3 kMasterSlaveHowTo{
    "Den Takt z. B. von einem Taktgenerator holen. Ein Taktwechsel braucht zwei Simulationsschritte: einen mit "
    "dem alten und einen mit dem neuen Pegel. Ein offener Takteingang liest dauernd High und erzeugt keine "
    "Flanken; dann wirken nur /S und /R.",
    "Take the clock from a pulse generator, for example. A clock change needs two simulation steps: one with the "
    "old level and one with the new. An open clock input reads high for ever and makes no edges; then only /S and "
    "/R act.",
    "Prendre l'horloge d'un générateur d'impulsions, par exemple. Un changement d'horloge demande deux pas de "
    "simulation : un avec l'ancien niveau et un avec le nouveau. Une entrée d'horloge ouverte reste haute et ne "
    "produit aucun front ; seules /S et /R agissent alors."};

// The string is the class name from FlipFlops.h, and the pins follow the order given there: inputs
// first, then outputs from number 0. Designated fields must stay in their declaration order, a
// C++20 rule, and one left out, such as .example here, takes its default. The angle brackets are
// written as entities so that an HTML display shows them and does not take them for a tag. Key
// names are quoted unchanged in each language; only the project placeholder is translated.
const TDocPage kDFFF("TBTDFFF",
                     {.intro = {"Ein flankengesteuertes D-Flipflop (Master-Slave): es speichert ein Bit. Bei der "
                                "steigenden Taktflanke wird D gelesen, bei der folgenden fallenden Flanke erscheint "
                                "der Wert an Q. Änderungen an D, während der Takt High ist, bleiben ohne Wirkung.",
                                "An edge-triggered D flip-flop (master-slave): it stores one bit. D is read at the "
                                "rising clock edge, and the value appears on Q at the following falling edge. "
                                "Changes of D while the clock is high have no effect.",
                                "Une bascule D déclenchée sur front (maître-esclave) : elle mémorise un bit. D est lu "
                                "au front montant de l'horloge et la valeur apparaît sur Q au front descendant "
                                "suivant. Les changements de D pendant que l'horloge est haute sont sans effet."},
                      .pins = {kAsyncS,
                               {"1D", true,
                                {"das Datenbit, das bei der steigenden Flanke übernommen wird.",
                                 "the data bit taken at the rising edge.", "le bit de donnée pris au front montant."}},
                               kEdgeClock, kAsyncR, kNotQ, kQ},
                      .values = {"Q und der Master-Wert werden gespeichert (Schlüssel „Q“ und „Qinternal“); beim "
                                 "Start lautet der Zustand Q = Low, beim nächsten Lauf setzt das Flipflop mit dem "
                                 "gespeicherten Zustand fort (Datei &lt;PROJEKT&gt;_Default.set).",
                                 "Q and the master value are kept (keys \"Q\" and \"Qinternal\"); the start state is Q "
                                 "low, and the next run resumes with the kept state (file "
                                 "&lt;PROJECT&gt;_Default.set).",
                                 "Q et la valeur du maître sont conservés (clés « Q » et « Qinternal ») ; l'état de "
                                 "départ est Q bas, et l'exécution suivante reprend avec l'état conservé (fichier "
                                 "&lt;PROJET&gt;_Default.set)."},
                      .howto = kMasterSlaveHowTo});

// C1 works by level here, so it has its own entry and the shared how-to about edges does not
// apply. While C1 is high and 1D goes from 1 to 0, Q follows to 0; once C1 is low, 1D returning to
// 1 leaves Q at 0. Without a master there is one key to name. The start state is given as high,
// where the page above says low, so the two .values texts cannot be shared.
const TDocPage kDFFZ("TBTDFFZ",
                     {.intro = {"Ein zustandsgesteuertes D-Flipflop (transparentes Latch): solange C1 High ist, folgt "
                                "Q dem Eingang 1D; wird C1 Low, hält Q den letzten Wert.",
                                "A level-triggered D flip-flop (transparent latch): while C1 is high, Q follows the "
                                "input 1D; when C1 goes low, Q holds the last value.",
                                "Une bascule D commandée par niveau (verrou transparent) : tant que C1 est haute, Q "
                                "suit l'entrée 1D ; quand C1 passe à l'état bas, Q garde la dernière valeur."},
                      .pins = {{"1D", true, {"das Datenbit.", "the data bit.", "le bit de donnée."}},
                               {"C1", true,
                                {"Freigabe: High lässt Daten durch, Low hält. Offen liest er High: das Latch ist "
                                 "dann immer durchlässig.",
                                 "enable: high lets the data through, low holds. Open, it reads high: the latch is "
                                 "then always transparent.",
                                 "validation : haute, les données passent ; basse, l'état est gardé. Ouverte, elle "
                                 "est lue haute : le verrou est alors toujours transparent."}},
                               kNotQ, kQ},
                      .values = {"Q wird gespeichert (Schlüssel „Q“); Startzustand Q = High.",
                                 "Q is kept (key \"Q\"); start state Q high.",
                                 "Q est conservé (clé « Q ») ; état de départ Q haut."},
                      .howto = {"Zum Festhalten eines Messwerts oder Zustands im richtigen Moment: das Signal an 1D, "
                                "den Übernahmepuls an C1.",
                                "To capture a value or state at the right moment: the signal to 1D, the capture pulse "
                                "to C1.",
                                "Pour figer un état au bon moment : le signal sur 1D, l'impulsion de prise sur C1."}});

// With J and K high and Q starting high, successive falling edges give low, high, low, high: four
// clock pulses make two periods of Q, so a 1000 Hz clock gives 500 Hz. Between the rise and the
// fall the pending action exists only in the J and K values read, which is why they are kept along
// with Q. This is the one page here that names an example project.
const TDocPage kJKFF("TBTJKFF",
                     {.intro = {"Ein JK-Flipflop (Master-Slave): J und K werden bei der steigenden Taktflanke "
                                "gelesen und wirken bei der fallenden Flanke: J High und K Low setzt Q, J Low und K "
                                "High setzt Q zurück, beide High kippen Q (Umschalten), beide Low halten Q. Mit J = K "
                                "= High entsteht ein Frequenzteiler durch 2.",
                                "A JK flip-flop (master-slave): J and K are read at the rising clock edge and act at "
                                "the falling edge: J high and K low set Q, J low and K high reset Q, both high toggle "
                                "Q, both low hold Q. With J = K = high it divides the clock frequency by 2.",
                                "Une bascule JK (maître-esclave) : J et K sont lus au front montant de l'horloge et "
                                "agissent au front descendant : J haut et K bas mettent Q à 1, J bas et K haut le "
                                "remettent à 0, les deux hauts font basculer Q, les deux bas le gardent. Avec J = K = "
                                "haut, elle divise la fréquence d'horloge par 2."},
                      .pins = {kAsyncS,
                               {"1J", true, {"Setzeingang (J).", "set input (J).", "entrée de mise à 1 (J)."}},
                               kEdgeClock,
                               {"1K", true, {"Rücksetzeingang (K).", "reset input (K).", "entrée de remise à 0 (K)."}},
                               kAsyncR, kNotQ, kQ},
                      .values = {"Q und die gelesenen J- und K-Werte werden gespeichert (Schlüssel „Q“, "
                                 "„J1internal“, „K1internal“); Startzustand Q = High.",
                                 "Q and the J and K values read are kept (keys \"Q\", \"J1internal\", "
                                 "\"K1internal\"); start state Q high.",
                                 "Q et les valeurs J et K lues sont conservés (clés « Q », « J1internal », "
                                 "« K1internal ») ; état de départ Q haut."},
                      .howto = kMasterSlaveHowTo,
                      .example = "12_Flipflop.prj"});

// Both data inputs high mean something else here than on the JK page: 1S = 1 and 1R = 1 at the
// rise give Q low at the fall, not a toggle. The choice between set and reset is thus made at the
// rise, and one master value can carry it, where the JK type keeps two. 1S and 1R wait for the
// clock; /S and /R are separate pins that do not.
const TDocPage kRSFFF("TBTRSFFF",
                      {.intro = {"Ein flankengesteuertes RS-Flipflop (Master-Slave): bei der steigenden Taktflanke "
                                 "merkt sich der Master S (setzen) oder R (rücksetzen; R gewinnt, wenn beide High "
                                 "sind), bei der fallenden Flanke erscheint der Wert an Q.",
                                 "An edge-triggered RS flip-flop (master-slave): at the rising clock edge the master "
                                 "takes S (set) or R (reset; R wins when both are high), and the value appears on Q "
                                 "at the falling edge.",
                                 "Une bascule RS déclenchée sur front (maître-esclave) : au front montant de "
                                 "l'horloge, le maître prend S (mise à 1) ou R (remise à 0 ; R l'emporte si les deux "
                                 "sont hauts), et la valeur apparaît sur Q au front descendant."},
                       .pins = {kAsyncS,
                                {"1S", true, {"Setzen mit dem Takt.", "set with the clock.", "mise à 1 avec l'horloge."}},
                                kEdgeClock,
                                {"1R", true,
                                 {"Rücksetzen mit dem Takt.", "reset with the clock.", "remise à 0 avec l'horloge."}},
                                kAsyncR, kNotQ, kQ},
                       .values = {"Q und der Master-Wert werden gespeichert (Schlüssel „Q“, „Qinternal“); "
                                  "Startzustand Q = High.",
                                  "Q and the master value are kept (keys \"Q\", \"Qinternal\"); start state Q high.",
                                  "Q et la valeur du maître sont conservés (clés « Q », « Qinternal ») ; état de "
                                  "départ Q haut."},
                       .howto = kMasterSlaveHowTo});

// Both inputs high hold Q here, while the plain and the master-slave RS pages let R win, so their
// wording cannot be carried over. With C1 high, 1S = 1 and 1R = 0 give Q high, 1 and 1 then leave
// it high, and 0 and 1 bring it low. With C1 low none of these pairs changes Q. C1 is listed
// between 1S and 1R because that is its place among the inputs of the class.
const TDocPage kRSFFZ("TBTRSFFZ",
                      {.intro = {"Ein zustandsgesteuertes RS-Flipflop: solange C1 High ist, setzt 1S den Ausgang Q "
                                 "und 1R setzt ihn zurück; sind beide High oder beide Low, bleibt Q. Bei C1 = Low "
                                 "wirken S und R nicht.",
                                 "A clocked RS flip-flop: while C1 is high, 1S sets the output Q and 1R resets it; "
                                 "with both high or both low Q holds. With C1 low, S and R have no effect.",
                                 "Une bascule RS avec horloge : tant que C1 est haute, 1S met la sortie Q à 1 et 1R la "
                                 "remet à 0 ; si les deux sont hautes ou basses, Q est gardée. Avec C1 basse, S et R "
                                 "n'agissent pas."},
                       .pins = {{"1S", true, {"Setzen.", "set.", "mise à 1."}},
                                {"C1", true,
                                 {"Freigabe, wirkt solange High.", "enable, acts while high.",
                                  "validation, agit tant qu'elle est haute."}},
                                {"1R", true, {"Rücksetzen.", "reset.", "remise à 0."}}, kNotQ, kQ},
                       .values = {"Q wird gespeichert (Schlüssel „Q“); Startzustand Q = High.",
                                  "Q is kept (key \"Q\"); start state Q high.",
                                  "Q est conservé (clé « Q ») ; état de départ Q haut."},
                       .howto = {"Wie das einfache RS-Flipflop, aber nur wirksam, solange C1 es freigibt.",
                                 "Like the plain RS flip-flop, but effective only while C1 enables it.",
                                 "Comme la bascule RS simple, mais efficace seulement tant que C1 la valide."}});

// The button example rests on the hold case: S going 1 and back to 0 leaves Q high until R goes to
// 1. An open R reads high and, as R wins, keeps Q low whatever S does, which is why the how-to
// asks for wiring. The start state is given as low, as on the TBTDFFF page, while the other four
// pages say high, so this text must be checked page by page when it is edited.
const TDocPage kRSFF("TBTRSFF",
                     {.intro = {"Das einfache RS-Flipflop speichert ein Bit ohne Takt: ein High an S setzt Q, ein "
                                "High an R setzt Q zurück; sind beide High, gewinnt R. Sind beide Low, hält Q seinen "
                                "Zustand.",
                                "The plain RS flip-flop stores one bit without a clock: a high on S sets Q, a high on "
                                "R resets it; with both high, R wins. With both low, Q holds its state.",
                                "La bascule RS simple mémorise un bit sans horloge : un état haut sur S met Q à 1, un "
                                "état haut sur R le remet à 0 ; si les deux sont hauts, R l'emporte. Si les deux sont "
                                "bas, Q garde son état."},
                      .pins = {{"S", true, {"Setzen, wirkt solange High.", "set, acts while high.",
                                            "mise à 1, agit tant qu'elle est haute."}},
                               {"R", true, {"Rücksetzen, wirkt solange High.", "reset, acts while high.",
                                            "remise à 0, agit tant qu'elle est haute."}},
                               kNotQ, kQ},
                      .values = {"Q wird gespeichert (Schlüssel „Q“); Startzustand Q = Low.",
                                 "Q is kept (key \"Q\"); start state Q low.",
                                 "Q est conservé (clé « Q ») ; état de départ Q bas."},
                      .howto = {"Typisch als Speicher für einen Tastendruck: Taster „Ein“ an S, Taster „Aus“ an R. "
                                "Offene Eingänge lesen High – also beide Eingänge verdrahten, sonst ist Q immer Low.",
                                "Typically a memory for a key press: an \"On\" button to S, an \"Off\" button to R. "
                                "Open inputs read high, so wire both inputs, or Q stays low.",
                                "Typiquement une mémoire d'appui sur touche : un bouton « Marche » sur S, un bouton "
                                "« Arrêt » sur R. Les entrées ouvertes sont lues hautes : câbler les deux entrées, "
                                "sinon Q reste bas."}});

}  // namespace
