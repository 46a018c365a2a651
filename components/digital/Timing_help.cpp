// Help texts of the delays, monoflops, power-on reset, frequency counter and ground.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Shared by the pages of both monoflops, so the wording must fit a pulse length set in the options
// as well as one read from the input T. Each T3 holds German, English and French in that order.
// The shared texts stand above the pages because objects within one source file are initialised
// from top to bottom; between source files there is no such order, so they cannot simply be moved
// to another one.
const T3 kMonoQ{"High während des Pulses.", "high during the pulse.", "haute pendant l'impulsion."};
// The complement of kMonoQ: /Q rests high and is low for as long as the pulse lasts. Both pages
// list /Q before Q. Only the pin table pairs a text with its pin, so swapping the two constants
// there would still compile and give a wrong page.
const T3 kMonoNotQ{"Low während des Pulses.", "low during the pulse.", "basse pendant l'impulsion."};
// Describes a level, not an edge: as long as /RST is low, a falling edge on E starts nothing. The
// text speaks of Q only; /Q as the inverse is high during that time.
const T3 kMonoRst{"Rücksetzen, wirkt solange Low: beendet einen laufenden Puls und hält Q Low, was E auch tut.",
                  "reset, acts while low: ends a running pulse and holds Q low whatever E does.",
                  "remise à 0, agit tant qu'elle est basse : termine une impulsion en cours et maintient Q basse quoi "
                  "que fasse E."};
// Belongs to the pin written "|E" on both pages. Only the change from high to low counts, so an
// input that stays low starts nothing more: the sequence high, low, low, high, low contains two
// triggers, not three.
const T3 kMonoTrigger{"Auslöser: die fallende Flanke (High nach Low) startet den Puls.",
                      "trigger: the falling edge (high to low) starts the pulse.",
                      "déclencheur : le front descendant (haut vers bas) démarre l'impulsion."};
// A complete list item, so that it can stand alone on the page of TBTMonoFlopDyn and follow the
// duration item on that of TBTMonoFlop. It has to be a std::string, because there it is joined
// with + to a literal, which two plain literals do not allow. "Vorgabe" agrees with Retrigger =
// true in both classes.
const std::string kRetriggerDe =
    "<li><b>Retrigger</b>: eingeschaltet (Vorgabe) startet jede fallende Flanke während des Pulses die Zeit neu, der "
    "Puls verlängert sich also; ausgeschaltet endet der Puls nach der eingestellten Zeit, und erst die nächste "
    "Flanke danach startet einen neuen.</li>";
// Example for the rule in the text: with a pulse of 1 s and falling edges at 0 s and 0.6 s, the
// output goes low at 1.6 s when retriggering is on. When it is off the second edge is ignored and
// the pulse ends at 1.0 s; an edge at 1.2 s would then start a new one.
const std::string kRetriggerEn =
    "<li><b>Retrigger</b>: when on (the default) every falling edge during the pulse restarts the time, so the pulse "
    "grows longer; when off the pulse ends after the set time, and only the next edge after that starts a new "
    "one.</li>";
// The three retrigger texts are separate strings and not one T3, since each is joined to the
// duration item of its own language. A change to the rule or to the default has to be made in all
// three.
const std::string kRetriggerFr =
    "<li><b>Retrigger</b> : activé (par défaut), chaque front descendant pendant l'impulsion relance le temps, "
    "l'impulsion s'allonge donc ; désactivé, l'impulsion se termine après le temps réglé et seul le front suivant "
    "en démarre une nouvelle.</li>";
// Used for the two monoflops, the only classes in Timing.h that declare SaveDefaultSet and
// LoadDefaultSet; the other pages here leave out .values. What is kept is whether a pulse runs,
// not how much of it has passed: a pulse of 5 s stopped after 3 s lasts another full 5 s in the
// next run.
const T3 kMonoValues{"Ob ein Puls läuft (Schlüssel „Triggered“) wird gespeichert; ein beim Stoppen laufender Puls läuft "
                     "beim nächsten Start noch einmal in voller Länge.",
                     "Whether a pulse is running (key \"Triggered\") is kept; a pulse running when the run stopped runs "
                     "again in full at the next start.",
                     "L'état de l'impulsion (clé « Triggered ») est conservé ; une impulsion en cours à l'arrêt est "
                     "relancée entièrement au démarrage suivant."};

// Each page is a constant that is needed only for its constructor; the name kMono is not used
// again. Designated initialisers must follow the order in which the members are declared, so a new
// entry has to go in its proper place, and members left out keep their defaults. The default of 1
// s in the settings text repeats Duration = 1.0L in Timing.h and must be changed together with it.
// The settings mention the hint because this class overrides GetHinweistext.
const TDocPage kMono("TBTMonoFlop",
                     {.intro = {"Ein Monoflop erzeugt bei jeder fallenden Flanke am Eingang E einen Puls fester Dauer "
                                "an Q. Die Zeit wird genau gemessen, die Auflösung ist ein Simulationsschritt.",
                                "A mono-flop makes a pulse of fixed duration on Q at every falling edge on the input E. "
                                "The time is measured exactly; the resolution is one simulation step.",
                                "Un monoflop produit sur Q une impulsion de durée fixe à chaque front descendant de "
                                "l'entrée E. Le temps est mesuré précisément ; la résolution est un pas de "
                                "simulation."},
                      .pins = {{"|E", true, kMonoTrigger}, {"/RST", true, kMonoRst}, {"/Q", false, kMonoNotQ},
                               {"Q", false, kMonoQ}},
                      .settings = {"<li><b>Dauer [s]</b>: die Pulsdauer in Sekunden (Vorgabe 1), mit Komma oder Punkt; "
                                   "der Hinweis zeigt sie.</li>" + kRetriggerDe,
                                   "<li><b>Duration [s]</b>: the pulse length in seconds (default 1); the hint shows "
                                   "it.</li>" + kRetriggerEn,
                                   "<li><b>Durée [s]</b> : la durée de l'impulsion en secondes (1 par défaut) ; "
                                   "l'info-bulle l'affiche.</li>" + kRetriggerFr},
                      .options = true,
                      .values = kMonoValues,
                      .howto = {"Einen Taster an E legen: jedes Loslassen nach dem Drücken ist eine fallende Flanke "
                                "und lässt z. B. eine LED an Q für die eingestellte Zeit leuchten (Treppenlicht).",
                                "Connect a push-button to E: every release after a press is a falling edge and lights "
                                "an LED on Q, for example, for the set time (staircase light).",
                                "Relier un bouton-poussoir à E : chaque relâchement après un appui est un front "
                                "descendant et allume par exemple une LED sur Q pendant le temps réglé (minuterie "
                                "d'escalier)."},
                      .example = "17_Monoflop.prj"});

const TDocPage kMonoDyn("TBTMonoFlopDyn",
                        {.intro = {"Ein Monoflop, dessen Pulsdauer vom Eingang T kommt (in Sekunden, in jedem Schritt "
                                   "neu gelesen und auf Millisekunden gerundet). Jede fallende Flanke an E startet den "
                                   "Puls an Q.",
                                   "A mono-flop whose pulse length comes from the input T (in seconds, read in every "
                                   "step and rounded to milliseconds). Every falling edge on E starts the pulse on Q.",
                                   "Un monoflop dont la durée d'impulsion vient de l'entrée T (en secondes, relue à "
                                   "chaque pas et arrondie à la milliseconde). Chaque front descendant de E démarre "
                                   "l'impulsion sur Q."},
                         .pins = {{"|E", true, kMonoTrigger},
                                  {"T", true,
                                   {"die Pulsdauer in Sekunden (Analogwert); 0 oder negativ ergibt einen Puls, der im "
                                    "selben Schritt wieder endet.",
                                    "the pulse length in seconds (analog value); 0 or negative gives a pulse that ends "
                                    "in the same step.",
                                    "la durée d'impulsion en secondes (valeur analogique) ; 0 ou négative donne une "
                                    "impulsion qui se termine dans le même pas."}},
                                  {"/RST", true, kMonoRst}, {"/Q", false, kMonoNotQ}, {"Q", false, kMonoQ}},
                         .settings = {kRetriggerDe, kRetriggerEn, kRetriggerFr},
                         .options = true,
                         .values = kMonoValues,
                         .howto = {"Die Dauer z. B. von einem Zahleneingabe-Element der Frontplatte holen, um sie "
                                   "während des Laufs einzustellen.",
                                   "Take the duration from a numeric input element of the front panel, for example, to "
                                   "set it during the run.",
                                   "Prendre la durée d'un élément de saisie numérique du panneau de contrôle, par exemple, "
                                   "pour la régler pendant l'exécution."}});

const TDocPage kDelay("TBTVerzoegerung",
                      {.intro = {"Die Verzögerung gibt ihren Eingang N Simulationsschritte später am Ausgang aus. Auch "
                                 "Analogwerte werden unverändert verzögert. In den ersten N Schritten eines Laufs ist "
                                 "der Ausgang 0.",
                                 "The delay puts its input out N simulation steps later. Analog values are delayed "
                                 "unchanged too. During the first N steps of a run the output is 0.",
                                 "Le délai restitue son entrée N pas de simulation plus tard. Les valeurs analogiques "
                                 "sont aussi retardées telles quelles. Pendant les N premiers pas d'une exécution, la "
                                 "sortie vaut 0."},
                       .pins = {{"E", true,
                                 {"der Wert, der verzögert wird; offen gilt 5 V.", "the value to delay; open, it counts as 5 V.",
                                  "la valeur à retarder ; ouverte, elle vaut 5 V."}},
                                {"A", false, {"der Wert von vor N Schritten.", "the value of N steps before.",
                                              "la valeur d'il y a N pas."}}},
                       .levels = false,
                       .settings = {"<li><b>Systemtakte</b>: N, 1 … 100 Schritte; der Hinweis zeigt „= N“.</li>",
                                    "<li><b>System clocks</b>: N, 1 … 100 steps; the hint shows \"= N\".</li>",
                                    "<li><b>Horloge système</b> : N, de 1 à 100 pas ; l'info-bulle affiche « = N ».</li>"},
                       .options = true,
                       .howto = {"Zum Ausgleichen von Laufzeiten in einer Schaltung oder zum Erzeugen eines kurzen "
                                 "Pulses: Signal und verzögertes Signal an ein EXOR legen.",
                                 "To balance delays in a circuit or to make a short pulse: feed the signal and the "
                                 "delayed signal to an EXOR.",
                                 "Pour compenser des temps de propagation ou produire une impulsion brève : envoyer le "
                                 "signal et le signal retardé sur un EXOR."}});

// Times are given in ticks of 50 ms: 20 ticks are 1 s, the 200 of the fan example are 10 s, and
// the largest setting of 9999 is just under 500 s. The two delays are independent, so a pulse can
// come out longer or shorter than it went in: with 4 ticks on and 10 off, an input high for 1 s
// starts 0.2 s late and ends 0.5 s late, which makes 1.3 s. Like the other pages with .settings it
// also sets .options, and those are the classes in Timing.h that declare Eigenschaften.
const TDocPage kOnOff("TBTOnOffDelay",
                      {.intro = {"Die Schaltverzögerung gibt einen Wechsel ihres Eingangs erst nach einer einstellbaren "
                                 "Zeit weiter, getrennt für Ein (Low nach High) und Aus (High nach Low), in Schritten "
                                 "von 50 ms. Ein Puls, der kürzer als die Einschaltverzögerung ist, kommt nie am "
                                 "Ausgang an.",
                                 "The switch delay passes a change of its input on only after a settable time, "
                                 "separately for on (low to high) and off (high to low), in steps of 50 ms. A pulse "
                                 "shorter than the on delay never reaches the output.",
                                 "L'interrupteur temporisé ne transmet un changement de son entrée qu'après un temps "
                                 "réglable, séparément pour la mise en marche (bas vers haut) et l'arrêt (haut vers "
                                 "bas), par pas de 50 ms. Une impulsion plus courte que le délai On n'atteint jamais "
                                 "la sortie."},
                       .pins = {{"In", true, {"das Eingangssignal.", "the input signal.", "le signal d'entrée."}},
                                {"Out", false, {"das verzögerte Signal.", "the delayed signal.", "le signal retardé."}}},
                       .settings = {"<li><b>Einschaltverzögerung [x 50ms]</b>: 0 … 9999 Ticks, 20 entspricht 1 s; 0 "
                                    "schaltet sofort.</li><li><b>Ausschaltverzögerung [x 50ms]</b>: ebenso für den "
                                    "Wechsel nach Low.</li>",
                                    "<li><b>On delay [x 50ms]</b>: 0 … 9999 ticks, 20 is 1 s; 0 switches at once.</li>"
                                    "<li><b>Off delay [x 50ms]</b>: the same for the change to low.</li>",
                                    "<li><b>Délais On [x 50ms]</b> : 0 … 9999 tops, 20 valent 1 s ; 0 commute "
                                    "aussitôt.</li><li><b>Délais Off [x 50ms]</b> : de même pour le passage à "
                                    "l'état bas.</li>"},
                       .options = true,
                       .howto = {"Zum Entprellen oder für ein Nachlaufen: z. B. ein Lüfter, der 10 s nach dem Ausschalten "
                                 "noch läuft (Ausschaltverzögerung 200).",
                                 "For debouncing or run-on: e.g. a fan that keeps running for 10 s after switching off "
                                 "(off delay 200).",
                                 "Pour l'anti-rebond ou une temporisation à l'arrêt : p. ex. un ventilateur qui tourne "
                                 "encore 10 s après l'arrêt (délai Off 200)."}});

const TDocPage kPor("TBTPowerOnReset",
                    {.intro = {"Der Power-On-Reset gibt bei jedem Start eines Laufs einen kurzen Low-Puls aus: der "
                               "Ausgang ist zuerst High, etwa 10 ms nach dem ersten Schritt Low und etwa 100 ms nach dem "
                               "ersten Schritt wieder High für den Rest des Laufs.",
                               "The power-on reset gives a short low pulse at every run start: the output is high at "
                               "first, low from about 10 ms after the first step and high again from about 100 ms "
                               "after the first step for the rest of the run.",
                               "Le reset à la mise sous tension émet une brève impulsion basse à chaque démarrage : la "
                               "sortie est d'abord haute, basse environ 10 ms après le premier pas, puis de nouveau "
                               "haute environ 100 ms après le premier pas pour le reste de l'exécution."},
                     .pins = {{"", false,
                               {"der Reset-Puls (Low aktiv).", "the reset pulse (active low).",
                                "l'impulsion de reset (active à l'état bas)."}}},
                     .howto = {"An die /RST- oder /R-Eingänge von Zählern, Registern und Flipflops legen, damit die "
                               "Schaltung bei jedem Start in einem bekannten Zustand beginnt. Fällt bei sehr langsamen "
                               "Schritten kein Schritt zwischen 10 und 100 ms, ist kein Low zu sehen.",
                               "Connect it to the /RST or /R inputs of counters, registers and flip-flops so that the "
                               "circuit begins in a known state at every start. When no step falls between 10 and "
                               "100 ms (very slow steps), no low is seen.",
                               "La relier aux entrées /RST ou /R des compteurs, registres et bascules pour que le "
                               "circuit démarre toujours dans un état connu. Si aucun pas ne tombe entre 10 et 100 ms "
                               "(pas très lents), aucun état bas n'apparaît."}});

// Two methods are described because each is good in its own range. Counting edges for one second
// only resolves whole hertz: 2.5 Hz would show as 2 or 3, while its period of 0.4 s gives 2.5. At
// high frequencies a period spans few steps and is measured coarsely, so there the count is the
// better value. The limit in the how-to comes from needing one step high and one step low per
// period: 1000 steps per second allow at most 500 Hz.
const TDocPage kFreq("TBTFreqCount",
                     {.intro = {"Der Frequenzzähler misst die Frequenz eines digitalen Signals in Hz und gibt sie als "
                                "Analogwert aus. Bis 100 Hz zeigt er die Frequenz der letzten Periode, darüber die Zahl "
                                "der steigenden Flanken in der letzten Sekunde. Der Ausgang ändert sich höchstens "
                                "einmal pro Sekunde.",
                                "The frequency counter measures the frequency of a digital signal in Hz and puts it out "
                                "as an analog value. Up to 100 Hz it shows the frequency of the most recent period, "
                                "above that the number of rising edges in the last second. The output changes at most "
                                "once a second.",
                                "Le compteur de fréquence mesure la fréquence d'un signal numérique en Hz et la délivre "
                                "comme valeur analogique. Jusqu'à 100 Hz, il indique la fréquence de la dernière "
                                "période ; au-delà, le nombre de fronts montants de la dernière seconde. La sortie "
                                "change au plus une fois par seconde."},
                      .pins = {{"CLK", true,
                                {"das gemessene Signal; gezählt werden steigende Flanken.",
                                 "the signal measured; rising edges are counted.", "le signal mesuré ; les fronts "
                                                                                   "montants sont comptés."}},
                               {"f", false,
                                {"die Frequenz in Hz (Analogwert), zu Beginn 0.", "the frequency in Hz (analog value), 0 "
                                                                                  "at the start.",
                                 "la fréquence en Hz (valeur analogique), 0 au départ."}}},
                      .howto = {"Den Ausgang an eine Zahlenanzeige legen. Die messbare Frequenz ist durch die "
                                "Schrittrate begrenzt: ein Signal braucht mindestens zwei Schritte pro Periode.",
                                "Connect the output to a numeric display. The measurable frequency is limited by the "
                                "step rate: a signal needs at least two steps per period.",
                                "Relier la sortie à un afficheur numérique. La fréquence mesurable est limitée par la "
                                "cadence des pas : un signal demande au moins deux pas par période."}});

// The constant level matches TBTMasse in Timing.h, where SimStart sets the output low once and
// Calculate does nothing, so there are no settings, options or kept values to describe. The how-to
// matters because open inputs read high: a carry input C0 left open would count as 1, and tying it
// to ground makes it 0.
const TDocPage kGround("TBTMasse",
                       {.intro = {"Die Masse liefert dauerhaft 0 V (Low). Sie zeigt keinen Namen auf der Platine und zieht "
                                  "ein Netz nie auf High.",
                                  "Ground gives 0 V (low) all the time. It shows no name on the board and never pulls a "
                                  "net high.",
                                  "La masse délivre 0 V (bas) en permanence. Elle n'affiche aucun nom sur le circuit et "
                                  "ne tire jamais un réseau à l'état haut."},
                        .pins = {{"", false, {"0 V.", "0 V.", "0 V."}}},
                        .howto = {"Einen Eingang fest auf Low legen, der offen High lesen würde, z. B. einen "
                                  "Kaskadeneingang oder einen Übertrag-Eingang C0.",
                                  "Tie an input low that would read high when open, e.g. a cascade input or a carry "
                                  "input C0.",
                                  "Forcer à l'état bas une entrée qui serait lue haute si elle était ouverte, p. ex. "
                                  "une entrée de cascade ou une retenue C0."},
                        .example = "Anzeigen.prj"});

}  // namespace
