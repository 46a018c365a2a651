// What the analog, D/A and counter cards and the converters on UART registers are for, in three
// languages.
#include <string>

#include "core/HelpText.h"

namespace {

// Cards at a base address: how they get their ports; closes each card's page.
const char* const kCard[3] = {
    R"(<h2>Portzugriff</h2>
<p>Die Karte wird direkt über I/O-Ports angesprochen. Beim Start fordert sie ihren Adressbereich an (Basisadresse bis Basis + Spanne, siehe oben); freigegeben wird nur, was der Administrator in <code>/etc/kelvanto/ports.ini</code> (Abschnitt [Ports], zum Beispiel <code>Analog=E000-E03C</code>; die Datei gehört root) erlaubt, nie Adressen unter 0100 oder 0CF8..0CFF. PCI-Karten liegen meist hoch im Adressraum (etwa C000 oder E000): auch diese Bereiche werden nur freigegeben, wenn die Liste des Administrators sie enthält. Wird der Bereich verweigert oder fehlt der Portzugriff, erscheint beim Start eine Meldung, die Karte bleibt für diesen Lauf untätig und die übrige Schaltung läuft weiter. Beim Stopp wird nichts geschrieben. Die Basisadresse steht auch in den Hardware-Einstellungen (Strg+H) unter "Basisadresse".</p>
<p>Beispielprojekt: Analogkarten.prj.</p>)",
    R"(<h2>Port access</h2>
<p>The card is reached directly through I/O ports. At run start it asks for its address range (base address up to base + span, see above); only what the administrator permits in <code>/etc/kelvanto/ports.ini</code> (section [Ports], for example <code>Analog=E000-E03C</code>; the file belongs to root) is granted, never addresses below 0100 or 0CF8..0CFF. PCI cards usually sit high in the address space (C000 or E000, say): such ranges too are granted only when the administrator's list holds them. When the range is refused or there is no port access, one message appears at run start, the card stays idle for the run and the rest of the circuit runs on. Nothing is written at stop. The base address is also listed in the hardware settings (Ctrl+H) under "Basisadresse".</p>
<p>Example project: Analog_cards.prj.</p>)",
    R"(<h2>Accès aux ports</h2>
<p>La carte est accédée directement par les ports d'E/S. Au démarrage elle demande sa plage d'adresses (adresse de base jusqu'à base + étendue, voir plus haut) ; seul ce que l'administrateur autorise dans <code>/etc/kelvanto/ports.ini</code> (section [Ports], par exemple <code>Analog=E000-E03C</code> ; le fichier appartient à root) est accordé, jamais les adresses sous 0100 ni 0CF8..0CFF. Les cartes PCI se trouvent souvent haut dans l'espace d'adresses (C000 ou E000 par exemple) : ces plages aussi ne sont accordées que si la liste de l'administrateur les contient. Si la plage est refusée ou s'il n'y a pas d'accès aux ports, un message apparaît au démarrage, la carte reste inactive pendant la simulation et le reste du circuit continue. Rien n'est écrit à l'arrêt. L'adresse de base figure aussi dans les réglages matériels (Ctrl+H) sous "Basisadresse".</p>
<p>Projet d'exemple : Cartes_analogiques.prj.</p>)"};

// Converters on a UART: the kernel's serial driver must let go of the registers first.
const char* const kUart[3] = {
    R"(<h2>Serielle Schnittstelle vorbereiten</h2>
<p>Der Wandler wird nicht als serielle Leitung betrieben: das Programm schaltet DTR, RTS und die Sendeleitung (Break) direkt über die Register des UART und liest CTS und DSR aus dessen Modemstatusregister. Solange der serielle Treiber des Kernels an diesem UART hängt, gehören ihm diese Register. Lösen Sie ihn deshalb vorher, zum Beispiel für COM1: <code>setserial /dev/ttyS0 uart none</code> (als root). Die Adresse ("Adresse [COM]") ist die I/O-Adresse des UART: COM1=03F8, COM2=02F8, COM3=03E8, COM4=02E8; der Bereich Adresse..Adresse+6 (ADS12: +8) muss in <code>/etc/kelvanto/ports.ini</code> erlaubt sein, sonst erscheint beim Start eine Meldung und der Wandler bleibt untätig. Adresse 0: kein Wandler.</p>
<p>Beispielprojekt: Analogkarten.prj.</p>)",
    R"(<h2>Preparing the serial port</h2>
<p>The converter is not run as a serial line: the program switches DTR, RTS and the transmit line (break) directly through the UART's registers and reads CTS and DSR from its modem status register. While the kernel's serial driver is attached to that UART it owns these registers. Detach it first, for COM1 for example: <code>setserial /dev/ttyS0 uart none</code> (as root). The address ("Adresse [COM]") is the UART's I/O address: COM1=03F8, COM2=02F8, COM3=03E8, COM4=02E8; the range address..address+6 (ADS12: +8) must be permitted in <code>/etc/kelvanto/ports.ini</code>, else one message appears at run start and the converter stays idle. Address 0: no converter.</p>
<p>Example project: Analog_cards.prj.</p>)",
    R"(<h2>Préparer le port série</h2>
<p>Le convertisseur n'est pas utilisé comme ligne série : le programme commute DTR, RTS et la ligne d'émission (break) directement par les registres de l'UART et lit CTS et DSR dans son registre d'état modem. Tant que le pilote série du noyau est attaché à cet UART, ces registres lui appartiennent. Détachez-le d'abord, par exemple pour COM1 : <code>setserial /dev/ttyS0 uart none</code> (en tant que root). L'adresse ("Adresse [COM]") est l'adresse d'E/S de l'UART : COM1=03F8, COM2=02F8, COM3=03E8, COM4=02E8 ; la plage adresse..adresse+6 (ADS12 : +8) doit être autorisée dans <code>/etc/kelvanto/ports.ini</code>, sinon un message apparaît au démarrage et le convertisseur reste inactif. Adresse 0 : aucun convertisseur.</p>
<p>Projet d'exemple : Cartes_analogiques.prj.</p>)"};

// Registers one component's help page as a side effect of being constructed. The const objects
// below exist for that alone: their constructors run during static initialization, top to bottom
// within this file, and nothing reads the objects afterwards. The order relative to other source
// files is unspecified, so the registry behind RegisterHelpText has to be usable at that early
// point. The type sits in the unnamed namespace, which keeps it apart from the Page in
// Io_ports_help.cpp, whose constructor takes no tail.
struct Page {
  // tail is a reference to an array of exactly three strings, so a shorter or longer array does
  // not compile. Its order is German, English, French, like the three page texts that follow it;
  // the compiler sees just const char* and cannot notice two languages swapped. None of the
  // pointers may be null, because strings are built from them without a check. cls goes through
  // unchanged as the page's key.
  Page(const char* cls, const char* const (&tail)[3], const char* de, const char* en, const char* fr) {
    // Joins page and closing section language by language: index 0 is German, 1 English, 2 French.
    // The std::string around the first operand is required, since two const char* cannot be added
    // with +. The newline separates the end of the page's paragraph from the heading that opens
    // the tail. kCard and kUart hold pointers to literals and are set up before these constructors
    // run, so reading them here is in order.
    const std::string t[3] = {std::string(de) + "\n" + tail[0], std::string(en) + "\n" + tail[1],
                              std::string(fr) + "\n" + tail[2]};
    // The three pointers reach into t, which is destroyed when this constructor returns. They are
    // valid during the call, and text wanted later has to be copied out before RegisterHelpText
    // returns. The order of the arguments follows the index order of t; changing one means
    // changing the other.
    RegisterHelpText(cls, t[0].c_str(), t[1].c_str(), t[2].c_str());
  }
};

// First of the eight pages that close with kCard. Offsets in the text are decimal while addresses
// are hexadecimal: base+60 on a card at E000 is E03C, which matches the sample entry E000-E03C in
// kCard. A change to the card's span thus touches this page and that example together. The channel
// order 1, 2, .., 15, 0 means that A0 is the last input of a round to get its value. The quoted
// dialog labels stay German in the three texts.
const Page kPciAnalog{"TPCIAnalogkarte", kCard,
R"(<h2>Analoge Kolter PCI-Karte</h2>
<p>Die analogen PCI-Karten von Kolter: 16 gemultiplexte A/D-Eingänge A0..A15 (16 Bit), vier D/A-Ausgänge DAA..DAD (12 Bit, -10..10 V), ein Digitalausgang DO und ein Digitaleingang DI. Der "Typ" legt fest, was vorhanden ist: PCI-AD (A/D und digital), PCI-AD/DA (alles), PCI-DA (D/A und digital), PCI-ADGVT (nur A/D, 0,3 ms Einschwingzeit). Den Typ wählen Sie nur außerhalb eines Laufs. "Bereich [Jumper]" muss der Steckbrücke der Karte entsprechen (+/- 10 V bis 0 .. 25 mA); bei PCI-DA ist er gesperrt. Eine Wandlung verteilt sich auf mehrere Schritte (Kanal wählen und einschwingen lassen, starten, lesen, sobald die Karte fertig meldet); die Kanäle kommen in der Reihenfolge 1, 2, .., 15, 0, jeder Eingang behält seinen Wert bis zur nächsten Wandlung. Die Karte belegt Basis..Basis+60.</p>)",
R"(<h2>Analogue Kolter PCI card</h2>
<p>Kolter's analogue PCI cards: 16 multiplexed A/D inputs A0..A15 (16 bit), four D/A outputs DAA..DAD (12 bit, -10..10 V), one digital output DO and one digital input DI. The "Typ" row chooses what is present: PCI-AD (A/D and digital), PCI-AD/DA (all), PCI-DA (D/A and digital), PCI-ADGVT (A/D only, 0.3 ms settling). The type is chosen only outside a run. "Bereich [Jumper]" must match the card's jumper (+/- 10 V down to 0 .. 25 mA); it is disabled for PCI-DA. One conversion spreads over several steps (select the channel and let it settle, start, read once the card reports ready); channels come in the order 1, 2, .., 15, 0 and every input keeps its value until its next conversion. The card occupies base..base+60.</p>)",
R"(<h2>Carte analogique PCI Kolter</h2>
<p>Les cartes PCI analogiques de Kolter : 16 entrées A/N multiplexées A0..A15 (16 bits), quatre sorties N/A DAA..DAD (12 bits, -10..10 V), une sortie digitale DO et une entrée digitale DI. La ligne "Typ" choisit ce qui existe : PCI-AD (A/N et digital), PCI-AD/DA (tout), PCI-DA (N/A et digital), PCI-ADGVT (A/N seule, stabilisation 0,3 ms). Le type ne se choisit qu'en dehors d'une simulation. "Bereich [Jumper]" doit correspondre au cavalier de la carte (+/- 10 V jusqu'à 0 .. 25 mA) ; il est désactivé pour PCI-DA. Une conversion s'étend sur plusieurs pas (choisir le canal et le laisser se stabiliser, démarrer, lire dès que la carte est prête) ; les canaux viennent dans l'ordre 1, 2, .., 15, 0 et chaque entrée garde sa valeur jusqu'à sa conversion suivante. La carte occupe base..base+60.</p>)"};

// The inputs here are named K1..K16, so the round 2, 3, .., 16, 1 is the one that the other two
// cards with 16 inputs give as 1, 2, .., 15, 0, shifted by one name. Keep the FF rule exact when
// editing: a byte of FE or 7F at the base counts as a 0, although seven of its bits are set. With
// the default address the range is 0300..0301, with the data byte at the first port and the
// control register at the second.
const Page kAdgvt{"TADGVT", kCard,
R"(<h2>Kolter ADGVT 12/16 (ISA)</h2>
<p>Die ISA-Karte ADGVT von Kolter mit 16 gemultiplexten Eingängen K1..K16. Das Ergebnis wird Bit für Bit über das Steuerregister (Basis+1) herausgeschoben; als 1 zählt nur ein Byte, das an der Basis genau FF liest. "Bereich": +/- 3.3, 5 oder 10 Volt. Eine Wandlung verteilt sich auf mehrere Schritte (wählen, starten, lesen, sobald fertig); die Kanäle kommen in der Reihenfolge 2, 3, .., 16, 1. Vorgabe-Adresse 0300, belegt Basis..Basis+1.</p>)",
R"(<h2>Kolter ADGVT 12/16 (ISA)</h2>
<p>Kolter's ISA card ADGVT with 16 multiplexed inputs K1..K16. The result is shifted out bit by bit through the control register (base+1); only a byte that reads exactly FF at the base counts as a 1. "Bereich": +/- 3.3, 5 or 10 volts. One conversion spreads over several steps (select, start, read once finished); the channels come in the order 2, 3, .., 16, 1. Default address 0300, occupies base..base+1.</p>)",
R"(<h2>Kolter ADGVT 12/16 (ISA)</h2>
<p>La carte ISA ADGVT de Kolter avec 16 entrées multiplexées K1..K16. Le résultat sort bit par bit par le registre de contrôle (base+1) ; seul un octet qui lit exactement FF à la base compte comme 1. "Bereich" : +/- 3.3, 5 ou 10 volts. Une conversion s'étend sur plusieurs pas (choisir, démarrer, lire une fois prête) ; les canaux viennent dans l'ordre 2, 3, .., 16, 1. Adresse par défaut 0300, occupe base..base+1.</p>)"};

// Unipolar 0..5 V and bipolar -2.5..2.5 V both span 5 V, so 12 bits give the same step of about
// 1.2 mV (5 / 4096) and the setting just moves the zero point. The page names two moments for
// writing the 8255's control word, run start and the applying of settings during a run, so a
// change of "Digital" needs no restart. Base+3 is the control register, as on the T8255Interface
// page in Io_ports_help.cpp.
const Page kAd12{"TAD12LC", kCard,
R"(<h2>Kolter AD12LC</h2>
<p>Die Karte AD12LC von Kolter: 16 gemultiplexte A/D-Eingänge A0..A15 mit 12 Bit, "Analog" unipolar (0..5 V) oder bipolar (-2,5..2,5 V), und der Port A ihres 8255 als digitaler "IO-Port" P1..P8, je nach "Digital" Eingang oder Ausgang. Das Steuerwort des 8255 wird beim Start nach Basis+3 geschrieben (während eines Laufs sofort beim Übernehmen der Einstellungen). Eine Wandlung verteilt sich auf mehrere Schritte; die Kanäle kommen in der Reihenfolge 1, 2, .., 15, 0. Belegt Basis..Basis+7.</p>)",
R"(<h2>Kolter AD12LC</h2>
<p>Kolter's AD12LC card: 16 multiplexed 12-bit A/D inputs A0..A15, "Analog" unipolar (0..5 V) or bipolar (-2.5..2.5 V), and port A of its 8255 as the digital "IO-Port" P1..P8, an input or an output as "Digital" says. The 8255's control word is written to base+3 at run start (during a run at once when the settings are applied). One conversion spreads over several steps; the channels come in the order 1, 2, .., 15, 0. Occupies base..base+7.</p>)",
R"(<h2>Kolter AD12LC</h2>
<p>La carte AD12LC de Kolter : 16 entrées A/N multiplexées A0..A15 sur 12 bits, "Analog" unipolaire (0..5 V) ou bipolaire (-2,5..2,5 V), et le port A de son 8255 comme "IO-Port" digital P1..P8, entrée ou sortie selon "Digital". Le mot de contrôle du 8255 est écrit en base+3 au démarrage (pendant une simulation, dès que les réglages sont appliqués). Une conversion s'étend sur plusieurs pas ; les canaux viennent dans l'ordre 1, 2, .., 15, 0. Occupe base..base+7.</p>)"};

// The four word registers lie 4 bytes apart although a 16-bit word fills 2, so DA3 is at base+8
// and not at base+4. "Bereich" and "Modus" combine: 5 volts unipolar gives 0..5, bipolar gives
// -5..5, and a pin asking for 7 V is held at 5 V in both. The decimal offset 80 is 50 in
// hexadecimal; a card at E000 therefore needs E000..E050, more than the sample entry in kCard
// covers.
const Page kDac416{"TDAC416", kCard,
R"(<h2>Kolter PCI-DAC 416/412</h2>
<p>Vier analoge Ausgänge DA1..DA4 mit 16-Bit-Wortregistern (Basis, +4, +8, +12) und zwei Digitalausgänge D0, D1 (Basis+60). "Bereich" 2,5, 5 oder 10 Volt, "Modus" unipolar (0..Bereich) oder bipolar (-Bereich..Bereich); die Anschlüsse zeigen den neuen Bereich schon, während der Dialog offen ist. Werte außerhalb des Bereichs werden auf dessen Enden begrenzt. Jeder Schritt schreibt alle Ausgänge. Belegt Basis..Basis+80.</p>)",
R"(<h2>Kolter PCI-DAC 416/412</h2>
<p>Four analogue outputs DA1..DA4 with 16-bit word registers (base, +4, +8, +12) and two digital outputs D0, D1 (base+60). "Bereich" 2.5, 5 or 10 volts, "Modus" unipolar (0..range) or bipolar (-range..range); the pins show the new range while the dialog is still open. Values outside the range are held at its ends. Every step writes all outputs. Occupies base..base+80.</p>)",
R"(<h2>Kolter PCI-DAC 416/412</h2>
<p>Quatre sorties analogiques DA1..DA4 avec des registres de mots de 16 bits (base, +4, +8, +12) et deux sorties digitales D0, D1 (base+60). "Bereich" 2,5, 5 ou 10 volts, "Modus" unipolaire (0..plage) ou bipolaire (-plage..plage) ; les broches montrent la nouvelle plage dès que le dialogue est ouvert. Les valeurs hors plage sont limitées à ses bornes. Chaque pas écrit toutes les sorties. Occupe base..base+80.</p>)"};

// The word registers are packed 2 bytes apart here, unlike the 4 of TDAC416, so K4 sits at base+6.
// The single read of the base comes after the four writes, and the page lists no input that it
// could feed. With a range of -10..+10 V, the 0 V set at run start is the middle of the range and
// not its lower end. As the address is fixed at 0300, the administrator's entry has to cover
// 0300..0308.
const Page kDac4{"TDAC4", kCard,
R"(<h2>Kolter DAC-4</h2>
<p>Vier analoge Ausgänge K1..K4 (-10..+10 V, 12 Bit) an der festen Adresse 0300 (Wortregister Basis, +2, +4, +6; danach liest die Karte die Basis einmal). Die Karte hat keine Einstellungen: der Einstellungsdialog zeigt nur ihre Daten. Beim Start gehen alle Ausgänge auf 0 V. Belegt Basis..Basis+8.</p>)",
R"(<h2>Kolter DAC-4</h2>
<p>Four analogue outputs K1..K4 (-10..+10 V, 12 bit) at the fixed address 0300 (word registers base, +2, +4, +6; then the card's base is read once). The card has no settings: its settings dialog only shows its data. At run start all outputs go to 0 V. Occupies base..base+8.</p>)",
R"(<h2>Kolter DAC-4</h2>
<p>Quatre sorties analogiques K1..K4 (-10..+10 V, 12 bits) à l'adresse fixe 0300 (registres de mots base, +2, +4, +6 ; puis la base de la carte est lue une fois). La carte n'a pas de réglages : son dialogue n'affiche que ses données. Au démarrage toutes les sorties passent à 0 V. Occupe base..base+8.</p>)"};

// The largest count follows from the width: 24 bits give 2^24 - 1 = 16777215. The card reports the
// sign separately, so it does not cost a bit of the count, as it would in a signed 24-bit number
// ending at 8388607. Of the pages that close with kCard this one states the widest range:
// base..base+255 at the default C000 is C000..C0FF. The counters are cleared at run start, so a
// count does not carry over from the run before.
const Page kCounter{"TCounter1", kCard,
R"(<h2>Kolter PCI-Counter</h2>
<p>Drei 24-Bit-Zähler, deren Stände jeder Schritt an den Ausgängen Z1..Z3 zeigt (größter Stand 16777215, negativ, wenn die Karte das Vorzeichen meldet), und drei Digitalausgänge DIO1..DIO3. Beim Start werden der "Oszillator" (extern über Pin 21, 4 MHz als Option, 20 MHz) gewählt und die Zähler gelöscht. Die Vorgabe-Adresse C000 liegt im Bereich der PCI-Karten: sie wird nur freigegeben, wenn die Liste des Administrators Basis..Basis+255 enthält.</p>)",
R"(<h2>Kolter PCI-Counter</h2>
<p>Three 24-bit counters whose counts every step shows on outputs Z1..Z3 (largest count 16777215, negative when the card reports the sign), and three digital outputs DIO1..DIO3. At run start the "Oszillator" (external through pin 21, 4 MHz option, 20 MHz) is selected and the counters are cleared. The default address C000 lies where PCI cards sit: it is granted only when the administrator's list holds base..base+255.</p>)",
R"(<h2>Kolter PCI-Counter</h2>
<p>Trois compteurs de 24 bits dont chaque pas montre les valeurs sur les sorties Z1..Z3 (valeur maximale 16777215, négative quand la carte indique le signe), et trois sorties digitales DIO1..DIO3. Au démarrage l'"Oszillator" (externe par la broche 21, option 4 MHz, 20 MHz) est choisi et les compteurs sont remis à zéro. L'adresse par défaut C000 se trouve dans la zone des cartes PCI : elle n'est accordée que si la liste de l'administrateur contient base..base+255.</p>)"};

// One output a step means that a full round of DA0..DA7 takes eight steps, and a changed pin can
// wait that long for its turn. On the input side 0..2 is a magnitude and the sign comes
// separately, so a reading can lie between -2 and 2 V. The circuit runs on during the waits, the
// opposite of the TADA8 page below. The two texts are otherwise built alike, so watch that
// sentence when carrying wording from one to the other.
const Page kAda162{"TADA162", kCard,
R"(<h2>ELV ADA16-2</h2>
<p>Die Wandlerkarte ADA16-2 von ELV: acht analoge Ausgänge DA0..DA7 (12 Bit, -2..2 V), je Schritt einer, und acht Eingänge AD0..AD7 mit einer "Auflösung" von 16 bis 9 Bit. Der Eingangsbereich 0..2 ist ein Betrag, das Vorzeichen meldet die Karte; bei Übersteuerung zeigt der Eingang den Endwert. Eine Wandlung braucht ein bis zwei Schritte mit kurzen Wartezeiten, in denen die übrige Schaltung weiterläuft. Adresse 0: keine Karte; Vorgabe 0300, belegt Basis..Basis+6.</p>)",
R"(<h2>ELV ADA16-2</h2>
<p>ELV's ADA16-2 converter card: eight analogue outputs DA0..DA7 (12 bit, -2..2 V), one a step, and eight inputs AD0..AD7 with a "Auflösung" (resolution) of 16 down to 9 bits. The input range 0..2 is a magnitude; the card reports the sign; on overrange the input shows full scale. One conversion takes one or two steps with short waits during which the rest of the circuit runs on. Address 0: no card; default 0300, occupies base..base+6.</p>)",
R"(<h2>ELV ADA16-2</h2>
<p>La carte de conversion ADA16-2 d'ELV : huit sorties analogiques DA0..DA7 (12 bits, -2..2 V), une par pas, et huit entrées AD0..AD7 avec une "Auflösung" (résolution) de 16 à 9 bits. La plage d'entrée 0..2 est une valeur absolue, la carte indique le signe ; en dépassement l'entrée montre la pleine échelle. Une conversion prend un ou deux pas avec de courtes attentes pendant lesquelles le reste du circuit continue. Adresse 0 : pas de carte ; par défaut 0300, occupe base..base+6.</p>)"};

// Eight bits over 0..2.55 V make 10 mV a count, with 255 as 2.55 V. One output is taken every two
// steps, so a round of all eight needs 16 steps, while the eight inputs are converted within a
// single step. Their waits add up to about 3.2 ms, or 0.4 ms an input, and hold up the whole
// circuit, so a step with this card takes at least that long. The voltage range is a default that
// the pin dialog can change.
const Page kAda8{"TADA8", kCard,
R"(<h2>ELV ADA 8</h2>
<p>Die Wandlerkarte ADA 8 von ELV: acht analoge Ausgänge DA0..DA7 und acht Eingänge AD0..AD7, je 8 Bit (0..2,55 V, im Pin-Dialog änderbar). Ein Ausgang wird alle zwei Schritte übernommen; alle acht Eingänge werden in jedem Schritt gewandelt, mit kurzen Wartezeiten (zusammen etwa 3,2 ms), während der die Schaltung steht. Mehrere ADA-8-Karten teilen sich eine Kopie des Steuerregisters. Adresse 0: keine Karte; Vorgabe 0300, belegt Basis..Basis+6.</p>)",
R"(<h2>ELV ADA 8</h2>
<p>ELV's ADA 8 converter card: eight analogue outputs DA0..DA7 and eight inputs AD0..AD7, 8 bits each (0..2.55 V, changeable in the pin dialog). One output is taken every two steps; all eight inputs are converted every step, with short waits (about 3.2 ms in all) during which the circuit stands. Several ADA 8 cards share one copy of the control register. Address 0: no card; default 0300, occupies base..base+6.</p>)",
R"(<h2>ELV ADA 8</h2>
<p>La carte de conversion ADA 8 d'ELV : huit sorties analogiques DA0..DA7 et huit entrées AD0..AD7, 8 bits chacune (0..2,55 V, modifiable dans le dialogue des broches). Une sortie est prise tous les deux pas ; les huit entrées sont converties à chaque pas, avec de courtes attentes (environ 3,2 ms en tout) pendant lesquelles le circuit s'arrête. Plusieurs cartes ADA 8 partagent une copie du registre de contrôle. Adresse 0 : pas de carte ; par défaut 0300, occupe base..base+6.</p>)"};

// First page with kUart as its tail, for converters worked through the registers of a serial port.
// That tail names the ADS12 as an exception: its range ends at address+8 instead of address+6, so
// on COM1 it needs 03F8..0400 where the others need 03F8..03FE. Eight channels at 2 ms each make a
// round of at least 16 ms. The 10.0 of an invalid frame cannot be mistaken for a reading, since
// 4095 counts of 1 mV end at 4.095 V.
const Page kAds12{"TADS12", kUart,
R"(<h2>ELV ADS12</h2>
<p>Der A/D-Wandler ADS12 von ELV (8 Kanäle IN0..IN7, 12 Bit, 0..4,095 V) an einer seriellen Schnittstelle. Jeder Schritt wandelt alle acht Kanäle; je Kanal wartet das Gerät 2 ms, während die übrige Schaltung weiterläuft. Ein Rahmen mit einer 1 in den vier letzten Bits ist ungültig und zeigt 10,0 (weit über dem Bereich).</p>)",
R"(<h2>ELV ADS12</h2>
<p>ELV's ADS12 A/D converter (8 channels IN0..IN7, 12 bit, 0..4.095 V) on a serial port. Every step converts all eight channels; for each the device waits 2 ms while the rest of the circuit runs on. A frame with a 1 in its last four bits is invalid and shows 10.0 (far above the range).</p>)",
R"(<h2>ELV ADS12</h2>
<p>Le convertisseur A/N ADS12 d'ELV (8 canaux IN0..IN7, 12 bits, 0..4,095 V) sur un port série. Chaque pas convertit les huit canaux ; pour chacun l'appareil attend 2 ms pendant que le reste du circuit continue. Une trame avec un 1 dans ses quatre derniers bits est invalide et affiche 10,0 (bien au-dessus de la plage).</p>)"};

// The result lags by one step: the value read now was addressed in the step before and is shown
// under that channel. The first step has no predecessor, and its value appears on K7, the channel
// before K0 when the eight are taken as a ring. One channel a step and at most one every 3 ms put
// a full round at 24 ms or more. How to free the serial port and permit its addresses comes from
// kUart, so the page does not repeat it.
const Page kConrad8{"T8KanalInterface", kUart,
R"(<h2>Conrad 8-Kanal-Interface</h2>
<p>Das 8-Kanal-Interface von Conrad (K0..K7, 12 Bit, 0..5 V, im Pin-Dialog änderbar) an einer seriellen Schnittstelle. Jeder Schritt wandelt einen Kanal, höchstens einen je 3 ms. Das Ergebnis gehört zum Kanal, der im Schritt davor adressiert wurde: der erste Wert nach dem Start landet auf K7.</p>)",
R"(<h2>Conrad 8-channel interface</h2>
<p>Conrad's 8-channel interface (K0..K7, 12 bit, 0..5 V, changeable in the pin dialog) on a serial port. Every step converts one channel, at most one every 3 ms. The result belongs to the channel addressed in the step before: the first value after the start lands on K7.</p>)",
R"(<h2>Interface Conrad 8 canaux</h2>
<p>L'interface 8 canaux de Conrad (K0..K7, 12 bits, 0..5 V, modifiable dans le dialogue des broches) sur un port série. Chaque pas convertit un canal, au plus un toutes les 3 ms. Le résultat appartient au canal adressé au pas précédent : la première valeur après le démarrage arrive sur K7.</p>)"};

// In contrast to the Conrad page there is no lag to explain here: the control byte and the two
// answer bytes belong to the same step. That makes 24 bits moved over the three lines for one
// channel, and eight steps for a round of CH1..CH8. Two answer bytes are needed because a 12-bit
// result does not fit in one; 4095 counts of 1 mV give the upper end of 4.095 V.
const Page kSerai812{"TSerai812", kUart,
R"(<h2>SERAI 8-12</h2>
<p>Der Wandler SERAI 8-12 (8 Kanäle CH1..CH8, 12 Bit, 0..4,095 V, im Pin-Dialog änderbar) an einer seriellen Schnittstelle. Jeder Schritt wandelt einen Kanal: ein Steuerbyte hinaus, zwei Bytes zurück, Bit für Bit über DTR, RTS und CTS.</p>)",
R"(<h2>SERAI 8-12</h2>
<p>The SERAI 8-12 converter (8 channels CH1..CH8, 12 bit, 0..4.095 V, changeable in the pin dialog) on a serial port. Every step converts one channel: one control byte out, two bytes back, bit by bit over DTR, RTS and CTS.</p>)",
R"(<h2>SERAI 8-12</h2>
<p>Le convertisseur SERAI 8-12 (8 canaux CH1..CH8, 12 bits, 0..4,095 V, modifiable dans le dialogue des broches) sur un port série. Chaque pas convertit un canal : un octet de contrôle sort, deux octets reviennent, bit par bit par DTR, RTS et CTS.</p>)"};

// Two conditions hold back a conversion, the 3 ms spacing and the ready signal on DSR, so a round
// of six connectors takes 18 ms or longer, and a converter that does not report ready brings no
// new values. The ranges pair up from the outside in: K2 with K7, K3 with K6, K4 with K5. With 10
// bits, or 1024 codes, a count is about 10 mV on the first two pairs and about 20 mV on K4 and K5,
// whose span is 20 V.
const Page kSerai610{"TSerai610", kUart,
R"(<h2>SERAI 6-10</h2>
<p>Der Wandler SERAI 6-10 (6 Klemmen K2..K7, 10 Bit; K2 und K7 -5..5 V, K3 und K6 0..10 V, K4 und K5 -10..10 V, im Pin-Dialog änderbar) an einer seriellen Schnittstelle. Jeder Schritt wandelt einen Kanal, höchstens einen je 3 ms und nur, wenn der Wandler über DSR bereit meldet. Das Ergebnis gehört zum Kanal des vorigen Schritts.</p>)",
R"(<h2>SERAI 6-10</h2>
<p>The SERAI 6-10 converter (6 connectors K2..K7, 10 bit; K2 and K7 -5..5 V, K3 and K6 0..10 V, K4 and K5 -10..10 V, changeable in the pin dialog) on a serial port. Every step converts one channel, at most one every 3 ms and only while the converter reports ready on DSR. The result belongs to the channel of the step before.</p>)",
R"(<h2>SERAI 6-10</h2>
<p>Le convertisseur SERAI 6-10 (6 connecteurs K2..K7, 10 bits ; K2 et K7 -5..5 V, K3 et K6 0..10 V, K4 et K5 -10..10 V, modifiable dans le dialogue des broches) sur un port série. Chaque pas convertit un canal, au plus un toutes les 3 ms et seulement si le convertisseur indique qu'il est prêt par DSR. Le résultat appartient au canal du pas précédent.</p>)"};

// With a single input there is no channel to address, so the sequence has a start pulse where
// TSerai812 sends a control byte. The pulse on RTS comes first, then DTR clocks eight times and
// CTS delivers one bit for each clock. Eight bits over 0..5 V make about 20 mV a count. These
// lines belong to the kernel's serial driver until it is detached, so the page needs the kUart
// tail like the four before it.
const Page kSerai18{"TSerai18", kUart,
R"(<h2>SERAI 1-8</h2>
<p>Der Wandler SERAI 1-8 (ein Eingang E1, 8 Bit, 0..5 V, im Pin-Dialog änderbar) an einer seriellen Schnittstelle. Jeder Schritt liest einen Wert: ein Startimpuls auf RTS, dann acht Bits über DTR als Takt und CTS als Daten.</p>)",
R"(<h2>SERAI 1-8</h2>
<p>The SERAI 1-8 converter (one input E1, 8 bit, 0..5 V, changeable in the pin dialog) on a serial port. Every step reads one value: a start pulse on RTS, then eight bits with DTR as the clock and CTS as the data.</p>)",
R"(<h2>SERAI 1-8</h2>
<p>Le convertisseur SERAI 1-8 (une entrée E1, 8 bits, 0..5 V, modifiable dans le dialogue des broches) sur un port série. Chaque pas lit une valeur : une impulsion de départ sur RTS, puis huit bits avec DTR comme horloge et CTS comme données.</p>)"};

}  // namespace
