// Help texts of the clock generators.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Shared by the two slow pages, kSlow and kSlowAdjustable. It has to stay above them: objects at
// namespace scope in one source file are initialised in order of definition, so a page placed
// earlier would read a note that is not built yet. The three texts are German, English and French
// in that order. Adjacent literals join into one text, so a comma lost between two languages would
// merge them.
const T3 kSlowNote{"Langsame Takte zählen die 50-ms-Ticks des Programms; sie laufen unabhängig davon, wie schnell die "
                   "Simulationsschritte sind.",
                   "Slow clocks count the program's 50 ms ticks; they run independently of how fast the simulation "
                   "steps are.",
                   "Les horloges lentes comptent les tops de 50 ms du programme ; elles tournent indépendamment de la "
                   "vitesse des pas de simulation."};

// Shared by kFast and kVco, so it has to be defined above both. The half-rate rule follows from a
// period needing two changes: with at most one change per step, a period takes at least two steps.
// At 600 steps per second a clock set to 1000 Hz therefore gives 300 Hz, and a true 1000 Hz needs
// at least 2000 steps per second.
const T3 kFastNote{"Schnelle Takte messen die Zeit in jedem Simulationsschritt. Es wechselt höchstens einmal je "
                   "Schritt; ist die Schrittrate zu niedrig, wechselt der Ausgang in jedem Schritt und die Frequenz "
                   "ist dann die halbe Schrittrate (Menü Schnell/Langsam und Anzeige der Schrittrate beachten).",
                   "Fast clocks measure the time in every simulation step. The output changes at most once per step; "
                   "when the step rate is too low the output toggles in every step and the frequency is then half the "
                   "step rate (mind the Fast/Slow setting and the step rate display).",
                   "Les horloges rapides mesurent le temps à chaque pas de simulation. La sortie change au plus une "
                   "fois par pas ; si la cadence des pas est trop basse, elle bascule à chaque pas et la fréquence "
                   "vaut alors la moitié de la cadence (voir le réglage Rapide/Lent et l'affichage de la cadence)."};

// Builds the pin list for a clock without inputs, used by kSlow and kFast. The two adjustable
// clocks spell out their own lists because they also have the input f. They repeat the output text
// there, so a change of wording here has to be carried over to both CLK entries.
std::vector<PinDoc> OutOnly() {
  // A pin entry holds the name, a flag and the description in three languages. The flag is true
  // for an input and false for an output, as the f and CLK entries further down show.
  return {{"", false, {"das Rechtecksignal, 0 V oder 5 V.", "the square wave, 0 V or 5 V.", "le signal carré, 0 V ou 5 V."}}};
}

// The first argument is the class the page belongs to. Designated initialisers have to follow the
// declared order of the fields, and a field left out keeps its default. The settings text brings
// its own list markup, one item per setting in each language. N counts the ticks of half a period:
// N = 5 changes the output every 5 × 50 ms = 250 ms, and two changes make the 500 ms period, which
// is 2 Hz.
const TDocPage kSlow(
    "TBTTaktgeber",
    {.intro = {"Ein Taktgenerator mit fester Periode von 0,1 s bis 1000 s: der Ausgang wechselt alle N × 50 ms zwischen "
               "Low und High, die Periode ist N × 100 ms.",
               "A pulse generator with a fixed period of 0.1 s to 1000 s: the output changes between low and high every "
               "N × 50 ms, the period is N × 100 ms.",
               "Un générateur d'impulsions à période fixe de 0,1 s à 1000 s : la sortie change entre bas et haut toutes "
               "les N × 50 ms, la période vaut N × 100 ms."},
     .pins = OutOnly(),
     .pinsNote = kSlowNote,
     .settings = {"<li><b>Intervall [x100ms]</b>: N von 1 bis 9999, die Periode in Schritten zu 100 ms; der Hinweis "
                  "zeigt sie (T = 500 ms bei N = 5). Während eines Laufs geändert, gilt der Wert ab dem nächsten "
                  "Tick.</li>",
                  "<li><b>Interval [x100ms]</b>: N from 1 to 9999, the period in steps of 100 ms; the hint shows it "
                  "(T = 500 ms for N = 5). Changed during a run, the value applies from the next tick.</li>",
                  "<li><b>Intervale [x100ms]</b> : N de 1 à 9999, la période par pas de 100 ms ; l'info-bulle "
                  "l'affiche (T = 500 ms pour N = 5). Modifiée pendant une exécution, la valeur s'applique dès le top "
                  "suivant.</li>"},
     .options = true,
     .values = {"Nichts wird in der Datei gespeichert; der Pegel bleibt im Speicher von einem Lauf zum nächsten "
                "erhalten (nach dem Laden Low).",
                "Nothing is kept in the file; the level stays in memory from one run to the next (low after loading).",
                "Rien n'est conservé dans le fichier ; le niveau reste en mémoire d'une exécution à l'autre (bas après "
                "le chargement)."},
     .howto = {"Den Ausgang an den Takteingang eines Zählers oder Flipflops legen. Für Frequenzen über 5 Hz den "
               "Taktgenerator 1Hz...1kHz nehmen.",
               "Connect the output to the clock input of a counter or flip-flop. For frequencies above 5 Hz use the "
               "pulse generator 1Hz...1kHz.",
               "Relier la sortie à l'entrée d'horloge d'un compteur ou d'une bascule. Pour des fréquences au-delà de "
               "5 Hz, prendre l'impulsion 1Hz...1kHz."},
     .example = "02_Takt_Zaehler.prj"});

// Differs from kSlow by one tick: the output changes after N + 1 ticks, not N. An input of 0.5 s
// gives N = 5, so six ticks or 300 ms per level and a period of 600 ms, where kSlow with N = 5
// makes 500 ms. The limits quoted for f use the same formula: N = 1 gives 200 ms and N = 10000
// gives 1000.1 s. levels is turned off here and in kVco, the two clocks fed by an analog value.
const TDocPage kSlowAdjustable(
    "TBTTaktgeber_ES",
    {.intro = {"Ein langsamer Taktgenerator, dessen Periode von einem Eingang kommt: der Wert an f (in Sekunden, 0,1 … "
               "1000) wird zu N = f × 10 gerundet; der Ausgang wechselt nach N + 1 Ticks zu 50 ms, die Periode ist "
               "also (N + 1) × 100 ms.",
               "A slow pulse generator whose period comes from an input: the value on f (in seconds, 0.1 … 1000) is "
               "rounded to N = f × 10; the output changes after N + 1 ticks of 50 ms, so the period is (N + 1) × "
               "100 ms.",
               "Un générateur lent dont la période vient d'une entrée : la valeur sur f (en secondes, 0,1 … 1000) est "
               "arrondie à N = f × 10 ; la sortie change après N + 1 tops de 50 ms, la période vaut donc (N + 1) × "
               "100 ms."},
     .pins = {{"f", true,
               {"die Periode in Sekunden (Analogwert). 0 oder negativ ergibt N = 1 (200 ms), über 1000 s wird auf N = "
                "10000 begrenzt. Ein neuer Wert gilt ab dem nächsten Tick.",
                "the period in seconds (analog value). 0 or negative gives N = 1 (200 ms); above 1000 s it is limited "
                "to N = 10000. A new value applies from the next tick.",
                "la période en secondes (valeur analogique). 0 ou négative donne N = 1 (200 ms) ; au-delà de 1000 s, "
                "N est limité à 10000. Une nouvelle valeur s'applique dès le top suivant."}},
              {"CLK", false, {"das Rechtecksignal, 0 V oder 5 V.", "the square wave, 0 V or 5 V.", "le signal carré, 0 V ou 5 V."}}},
     .pinsNote = kSlowNote,
     .levels = false,
     .howto = {"Die Periode z. B. von einem Potentiometer-Bauteil oder einem festen Wert holen.",
               "Take the period from a potentiometer component or a fixed value, for example.",
               "Prendre la période d'un composant potentiomètre ou d'une valeur fixe, par exemple."}});

// The change interval is half a period, hence the 2 in 1/(2f): 1 Hz changes every 0.5 s and 1000
// Hz every 0.5 ms. Unlike the slow clocks this one depends on the step rate, so the advice to set
// the simulation to Fast rests on kFastNote: 100 Hz needs at least 200 steps per second.
const TDocPage kFast(
    "TBTHiTakt",
    {.intro = {"Ein schneller Taktgenerator mit fester Frequenz von 1 Hz bis 1 kHz. Er misst die Zeit seit dem Start "
               "des Laufs genau und wechselt den Ausgang alle 1/(2f) Sekunden.",
               "A fast pulse generator with a fixed frequency from 1 Hz to 1 kHz. It measures the time since the run "
               "started exactly and toggles the output every 1/(2f) seconds.",
               "Un générateur rapide à fréquence fixe de 1 Hz à 1 kHz. Il mesure précisément le temps depuis le début "
               "de l'exécution et bascule la sortie toutes les 1/(2f) secondes."},
     .pins = OutOnly(),
     .pinsNote = kFastNote,
     .settings = {"<li><b>Frequenz [Hz]</b>: 1 … 1000 Hz; der Hinweis zeigt sie (f = … Hz).</li>",
                  "<li><b>Frequency [Hz]</b>: 1 … 1000 Hz; the hint shows it (f = … Hz).</li>",
                  "<li><b>Fréquence [Hz]</b> : 1 … 1000 Hz ; l'info-bulle l'affiche (f = … Hz).</li>"},
     .options = true,
     .howto = {"Für Zähler, Schieberegister und Lauflichter, die schneller als einige Hertz laufen sollen; die "
               "Simulation dafür auf Schnell stellen.",
               "For counters, shift registers and running lights that are to run faster than a few hertz; set the "
               "simulation to Fast for it.",
               "Pour les compteurs, registres à décalage et chenillards qui doivent tourner plus vite que quelques "
               "hertz ; régler la simulation sur Rapide."},
     .example = "Speicher_Lauflicht.prj"});

// The limits on f bound the interval 1/(2f). An input of 1500 is treated as 1000, a change every
// 0.5 ms, while 0 has no finite interval and falls under the lower limit, where the output holds
// its level. The value is a frequency here but a period in kSlowAdjustable: 2 on f means two
// periods per second here, and there one period of 2.1 s (N = 20, 21 × 100 ms). The step rate
// still caps the result.
const TDocPage kVco(
    "TBTVCO",
    {.intro = {"Ein schneller Taktgenerator, dessen Frequenz von einem Eingang kommt (spannungsgesteuerter Oszillator): "
               "0,01 Hz bis 1 kHz. Eine Änderung der Frequenz setzt die Schwingung ohne Phasensprung fort.",
               "A fast pulse generator whose frequency comes from an input (voltage-controlled oscillator): 0.01 Hz to "
               "1 kHz. A change of frequency continues the wave without a phase jump.",
               "Un générateur rapide dont la fréquence vient d'une entrée (oscillateur commandé en tension) : 0,01 Hz "
               "à 1 kHz. Un changement de fréquence poursuit l'oscillation sans saut de phase."},
     .pins = {{"f", true,
               {"die Frequenz in Hz (Analogwert); über 1000 wird auf 1000 begrenzt. Unter 0,001 (also auch 0 oder "
                "negativ) bleibt der Ausgang stehen.",
                "the frequency in Hz (analog value); above 1000 it is limited to 1000. Below 0.001 (so also 0 or "
                "negative) the output stands still.",
                "la fréquence en Hz (valeur analogique) ; au-delà de 1000, elle est limitée à 1000. En dessous de "
                "0,001 (donc aussi 0 ou négative), la sortie reste figée."}},
              {"CLK", false, {"das Rechtecksignal, 0 V oder 5 V.", "the square wave, 0 V or 5 V.", "le signal carré, 0 V ou 5 V."}}},
     .pinsNote = kFastNote,
     .levels = false,
     .howto = {"Den Eingang f z. B. mit einem Schieberegler-Bauteil verbinden, um die Frequenz während des Laufs zu "
               "verstellen.",
               "Connect the input f to a slider component, for example, to change the frequency during the run.",
               "Relier l'entrée f à un composant curseur, par exemple, pour changer la fréquence pendant "
               "l'exécution."}});

}  // namespace
