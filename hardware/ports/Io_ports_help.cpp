// What the direct-port devices are for, in three languages.
#include <string>

#include "core/HelpText.h"

namespace {

// Every device of the family reaches its card the same way; the paragraph closes each page.
const char* const kAccess[3] = {
    R"(<h2>Portzugriff</h2>
<p>Diese Geräte sprechen ihre Karte direkt über I/O-Ports an. Ein Gerät mit einer Basisadresse unter 00FF gilt als nicht eingerichtet und bleibt still. Beim Start fordert es seinen Adressbereich an; freigegeben wird nur, was der Administrator in <code>/etc/kelvanto/ports.ini</code> (Abschnitt [Ports], zum Beispiel <code>LPT1=378-37A</code>; die Datei gehört root) erlaubt, nie Adressen unter 0100 oder 0CF8..0CFF. Wird der Bereich verweigert oder fehlt der Portzugriff auf diesem Rechner, erscheint eine Meldung, das Gerät bleibt für diesen Lauf untätig und die übrige Schaltung läuft weiter. Beim Stopp wird nichts geschrieben: Ausgänge behalten ihren letzten Zustand. Die Basisadresse steht auch in den Hardware-Einstellungen (Strg+H) unter "Basisadresse".</p>
<p>Beispielprojekt: Portzugriff.prj.</p>)",
    R"(<h2>Port access</h2>
<p>These devices reach their card directly through I/O ports. A device whose base address is below 00FF counts as not set up and stays idle. At run start it asks for its address range; only what the administrator permits in <code>/etc/kelvanto/ports.ini</code> (section [Ports], for example <code>LPT1=378-37A</code>; the file belongs to root) is granted, never addresses below 0100 or 0CF8..0CFF. When the range is refused or this computer has no port access, one message appears, the device stays idle for the run and the rest of the circuit runs on. Nothing is written at stop: outputs keep their last state. The base address is also listed in the hardware settings (Ctrl+H) under "Basisadresse".</p>
<p>Example project: Port_access.prj.</p>)",
    R"(<h2>Accès aux ports</h2>
<p>Ces appareils accèdent à leur carte directement par les ports d'E/S. Un appareil dont l'adresse de base est inférieure à 00FF est considéré comme non configuré et reste inactif. Au démarrage il demande sa plage d'adresses ; seul ce que l'administrateur autorise dans <code>/etc/kelvanto/ports.ini</code> (section [Ports], par exemple <code>LPT1=378-37A</code> ; le fichier appartient à root) est accordé, jamais les adresses sous 0100 ni 0CF8..0CFF. Si la plage est refusée ou si cet ordinateur n'a pas d'accès aux ports, un message apparaît, l'appareil reste inactif pendant la simulation et le reste du circuit continue. Rien n'est écrit à l'arrêt : les sorties gardent leur dernier état. L'adresse de base figure aussi dans les réglages matériels (Ctrl+H) sous "Basisadresse".</p>
<p>Projet d'exemple : Acces_ports.prj.</p>)"};

// Builds and registers one help page when it is constructed, which for the const objects below
// happens during static initialization. The pages here share one closing section, so kAccess is
// used directly and not passed in. A further device needs just one more object with its class name
// and three texts. Nothing outside this file can refer to these objects; if the file goes into a
// static library, a linker that finds no reference to it leaves it out, and the pages with it.
struct Page {
  // cls is the key under which the texts are registered, spelled like the component's class, for
  // example TOpto3 as declared in Io_pci_d.h. It is a plain string, so renaming the class causes
  // no error here and the key has to be changed by hand. The texts come in the order German,
  // English, French; none may be null, as a std::string is made from each.
  Page(const char* cls, const char* de, const char* en, const char* fr) {
    // The device's own text comes first and the shared section last, paired by language: t[1] is
    // the English page, a newline and kAccess[1]. kAccess consists of pointers to literals and
    // needs no constructor, so it is ready when these objects are built. A wrong index would give
    // a French page a German ending without any compile error.
    const std::string t[3] = {std::string(de) + "\n" + kAccess[0], std::string(en) + "\n" + kAccess[1],
                              std::string(fr) + "\n" + kAccess[2]};
    // The c_str() pointers hold as long as t does, which is until this constructor ends. Whatever
    // is to outlive the call must have been copied by then. The title of a page is not passed
    // separately; it is the heading at the start of each text.
    RegisterHelpText(cls, t[0].c_str(), t[1].c_str(), t[2].c_str());
  }
};

const Page k8255{"T8255Interface",
R"(<h2>8255-Port</h2>
<p>Ein 8255-Baustein (PPI) im Modus 0 an einer Basisadresse: Port A (Basis+0) und Port B (Basis+1) mit je 8 Bits, Port C in zwei Hälften zu 4 Bits (C0..C3 und C4..C7). Jede der vier Gruppen ist Eingang oder Ausgang; die Einstellung "Richtung" (Port A, Port B, Port CL, Port CH) legt das fest, die Anschlüsse des Bauteils folgen sofort. Vorgabe: A und C0..C3 Ausgänge, B und C4..C7 Eingänge (Steuerwort 8A). Beim Start wird das Steuerwort nach Basis+3 geschrieben; danach schreibt jeder Schritt die Ausgänge und liest die Eingänge. Die Bits von Port C werden einzeln über das Steuerregister gesetzt (Bit setzen/löschen). Ein Pin über 2,5 V gilt als 1.</p>)",
R"(<h2>8255 port</h2>
<p>An 8255 chip (PPI) in mode 0 at a base address: port A (base+0) and port B (base+1) with 8 bits each, port C in two halves of 4 bits (C0..C3 and C4..C7). Each of the four groups is an input or an output; the "Richtung" rows (Port A, Port B, Port CL, Port CH) choose, and the component's pins follow at once. Default: A and C0..C3 outputs, B and C4..C7 inputs (control word 8A). At run start the control word is written to base+3; then every step writes the outputs and reads the inputs. Port C's bits are set one by one through the control register (bit set/reset). A pin above 2.5 V counts as 1.</p>)",
R"(<h2>Port 8255</h2>
<p>Un circuit 8255 (PPI) en mode 0 à une adresse de base : port A (base+0) et port B (base+1) de 8 bits chacun, port C en deux moitiés de 4 bits (C0..C3 et C4..C7). Chacun des quatre groupes est une entrée ou une sortie ; les lignes "Richtung" (Port A, Port B, Port CL, Port CH) le choisissent et les broches du composant suivent aussitôt. Par défaut : A et C0..C3 sorties, B et C4..C7 entrées (mot de contrôle 8A). Au démarrage le mot de contrôle est écrit en base+3 ; ensuite chaque pas écrit les sorties et lit les entrées. Les bits du port C sont mis un par un par le registre de contrôle. Une broche au-dessus de 2,5 V vaut 1.</p>)"};

// The German text is two adjacent raw literals without a comma between them, which the compiler
// joins into one argument; a comma there would make five arguments and not compile. Traced from
// the start: the clock counts as low, so a low first step reads nothing, a high step arms the edge
// and the next low step reads. A byte of A5 then puts 5 V on D0, D2, D5 and D7, held until the
// next falling edge.
const Page kTrPort{"TrPort",
R"(<h2>Port lesen (8 Bit)</h2>
<p>Liest ein Byte von einem beliebigen I/O-Port. Die Ausgänge D0..D7 zeigen die Bits des zuletzt gelesenen Bytes (5 V für ein gesetztes Bit) und behalten sie bis zur nächsten Flanke.</p>)"
R"(<p>Eine Übertragung findet nur bei einer fallenden Flanke des Eingangs "|CK" statt (von High nach Low), höchstens eine je Schritt. Beim Start gilt der Takt als Low: die erste Übertragung braucht erst ein High. Ein offener Eingang "|CK" liest High, also überträgt das Bauteil dann nie. Die Adresse geben Sie hexadezimal ein ("Adresse [hex]").</p>)",
R"(<h2>Port read (8 bit)</h2>
<p>Reads one byte from any I/O port. Outputs D0..D7 show the bits of the byte read last (5 V for a set bit) and keep them until the next edge. A transfer happens only on a falling edge of input "|CK" (high to low), at most one a step. At run start the clock counts as low, so the first transfer needs a high first. An open "|CK" input reads high, so the component then never transfers. Enter the address in hexadecimal ("Adresse [hex]").</p>)",
R"(<h2>Lecture port (8 bits)</h2>
<p>Lit un octet sur un port d'E/S quelconque. Les sorties D0..D7 montrent les bits du dernier octet lu (5 V pour un bit à 1) et les gardent jusqu'au front suivant. Un transfert n'a lieu qu'à un front descendant de l'entrée "|CK" (du haut vers le bas), au plus un par pas. Au démarrage l'horloge compte comme basse : le premier transfert demande d'abord un niveau haut. Une entrée "|CK" ouverte lit haut, le composant ne transfère alors jamais. Saisissez l'adresse en hexadécimal ("Adresse [hex]").</p>)"};

// As in kTrPort, the German argument is made of two joined literals. The threshold is strict: a
// pin at exactly 2.5 V counts as 0, so D0 at 3 V, D1 at 2.5 V, D2 at 5 V and the rest at 0 V write
// 05. The data pins are taken in the step of the falling edge itself, so they have to be valid in
// the step in which the clock goes low, not just while it is high.
const Page kTwPort{"TwPort",
R"(<h2>Port schreiben (8 Bit)</h2>
<p>Schreibt ein Byte auf einen beliebigen I/O-Port: Bit i ist gesetzt, wenn der Eingang Di über 2,5 V liegt. Geschrieben wird der Wert, der im Schritt der fallenden Flanke an D0..D7 anliegt.</p>)"
R"(<p>Eine Übertragung findet nur bei einer fallenden Flanke des Eingangs "|CK" statt (von High nach Low), höchstens eine je Schritt. Beim Start gilt der Takt als Low. Ein offener Eingang "|CK" liest High, also schreibt das Bauteil dann nie. Die Adresse geben Sie hexadezimal ein ("Adresse [hex]").</p>)",
R"(<h2>Port write (8 bit)</h2>
<p>Writes one byte to any I/O port: bit i is set when input Di is above 2.5 V. The value written is the one at D0..D7 in the step of the falling edge. A transfer happens only on a falling edge of input "|CK" (high to low), at most one a step. At run start the clock counts as low. An open "|CK" input reads high, so the component then never writes. Enter the address in hexadecimal ("Adresse [hex]").</p>)",
R"(<h2>Ecriture port (8 bits)</h2>
<p>Écrit un octet sur un port d'E/S quelconque : le bit i est à 1 quand l'entrée Di dépasse 2,5 V. La valeur écrite est celle présente sur D0..D7 au pas du front descendant. Un transfert n'a lieu qu'à un front descendant de l'entrée "|CK", au plus un par pas. Au démarrage l'horloge compte comme basse. Une entrée "|CK" ouverte lit haut, le composant n'écrit alors jamais. Saisissez l'adresse en hexadécimal ("Adresse [hex]").</p>)"};

// The single bus access matters: two byte reads could catch the halves of a changing value at
// different moments. On the PC bus the low byte belongs to the lower address, so at 0378 the
// outputs D0..D7 come from 0378 and D8..D15 from 0379. Both addresses have to lie in the range
// that the administrator permits. The clock rule is that of kTrPort, told more briefly here.
const Page kTrPort16{"TrPort16",
R"(<h2>Port lesen (16 Bit)</h2>
<p>Liest ein 16-Bit-Wort in einem einzigen Buszugriff von einem I/O-Port (Adresse und Adresse+1). Die Ausgänge D0..D15 zeigen die Bits des zuletzt gelesenen Worts und behalten sie bis zur nächsten Flanke. Eine Übertragung findet nur bei einer fallenden Flanke des Eingangs "|CK" statt, höchstens eine je Schritt; ein offener Eingang "|CK" liest High, dann wird nie gelesen.</p>)",
R"(<h2>Port read (16 bit)</h2>
<p>Reads one 16-bit word in a single bus access from an I/O port (address and address+1). Outputs D0..D15 show the bits of the word read last and keep them until the next edge. A transfer happens only on a falling edge of input "|CK", at most one a step; an open "|CK" input reads high, and then nothing is ever read.</p>)",
R"(<h2>Lecture port (16 bits)</h2>
<p>Lit un mot de 16 bits en un seul accès bus sur un port d'E/S (adresse et adresse+1). Les sorties D0..D15 montrent les bits du dernier mot lu et les gardent jusqu'au front suivant. Un transfert n'a lieu qu'à un front descendant de l'entrée "|CK", au plus un par pas ; une entrée "|CK" ouverte lit haut, rien n'est alors jamais lu.</p>)"};

// The example 8001 shows the bit order: D0 gives 0001 and D15 gives 8000. Of that word the low
// byte 01 goes to the address and the high byte 80 to address+1, in one access, so the card does
// not see a half-written value in between. The 2.5 V threshold and the falling edge work as in
// kTwPort, and the data pins count in the step of the edge.
const Page kTwPort16{"TwPort16",
R"(<h2>Port schreiben (16 Bit)</h2>
<p>Schreibt ein 16-Bit-Wort in einem einzigen Buszugriff auf einen I/O-Port (Adresse und Adresse+1): Bit i ist gesetzt, wenn Di über 2,5 V liegt; D0 und D15 ergeben 8001. Geschrieben wird bei einer fallenden Flanke von "|CK", höchstens einmal je Schritt; ein offener Eingang "|CK" liest High, dann wird nie geschrieben.</p>)",
R"(<h2>Port write (16 bit)</h2>
<p>Writes one 16-bit word in a single bus access to an I/O port (address and address+1): bit i is set when Di is above 2.5 V; D0 and D15 give 8001. It writes on a falling edge of "|CK", at most once a step; an open "|CK" input reads high, and then nothing is ever written.</p>)",
R"(<h2>Ecriture port (16 bits)</h2>
<p>Écrit un mot de 16 bits en un seul accès bus sur un port d'E/S (adresse et adresse+1) : le bit i est à 1 quand Di dépasse 2,5 V ; D0 et D15 donnent 8001. L'écriture a lieu à un front descendant de "|CK", au plus une fois par pas ; une entrée "|CK" ouverte lit haut, rien n'est alors jamais écrit.</p>)"};

// The key names the class TPCIDigitalkarte in Io_pci_d.h. Its BuildPorts frees the ports before
// making those of the new type, which is how edited pin descriptions get lost on a change, as the
// page warns. Relay 1 is bit 0, so relays 1 and 16 together write 8001. Inputs are inverted on the
// opto types but not on the TTL type, a difference the texts must keep: a clear bit is a driven
// opto input.
const Page kPci{"TPCIDigitalkarte",
R"(<h2>Kolter PCI-Digitalkarte</h2>
<p>Die digitalen PCI-Karten von Kolter in fünf Ausführungen ("Typ"): 8 Relais, 16 Relais, 16 Relais mit 16 Optoeingängen, 16 TTL-Eingänge und -Ausgänge, 16 Opto-Eingänge und -Ausgänge. Der Typ bestimmt die Anschlüsse; beim Wechsel werden sie neu angelegt (geänderte Pinbeschreibungen gehen dabei verloren). Ausgänge werden jeden Schritt als Wort an die Basisadresse geschrieben (Relais 1 = Bit 0), Eingänge aus Basis+4 und Basis+5 gelesen; Optoeingänge sind invertiert (ein angesteuerter Eingang liest 5 V). Während eines Laufs ist der Typ nicht änderbar. Die Basisadresse einer PCI-Karte ist ihr I/O-Bereich.</p>)",
R"(<h2>Kolter PCI digital card</h2>
<p>Kolter's digital PCI cards in five kinds ("Typ"): 8 relays, 16 relays, 16 relays with 16 opto inputs, 16 TTL inputs and outputs, 16 opto inputs and outputs. The type decides the pins; changing it builds them anew (edited pin descriptions are lost). Outputs are written every step as one word to the base address (relay 1 = bit 0), inputs read from base+4 and base+5; opto inputs are inverted (a driven input reads 5 V). The type cannot change during a run. A PCI card's base address is its I/O range.</p>)",
R"(<h2>Carte digitale PCI Kolter</h2>
<p>Les cartes PCI digitales de Kolter en cinq versions ("Typ") : 8 relais, 16 relais, 16 relais avec 16 entrées opto, 16 entrées et sorties TTL, 16 entrées et sorties opto. Le type détermine les broches ; en le changeant elles sont recréées (les descriptions modifiées sont perdues). Les sorties sont écrites à chaque pas en un mot à l'adresse de base (relais 1 = bit 0), les entrées lues en base+4 et base+5 ; les entrées opto sont inversées (une entrée pilotée lit 5 V). Le type ne change pas pendant une simulation. L'adresse de base d'une carte PCI est sa plage d'E/S.</p>)"};

// The layout is the reverse of the PCI digital card: here the inputs come first, at base+0 and
// base+1, and the output word follows at base+2, filling base+2 and base+3. Because of the
// inversion an input byte of FF means eight undriven inputs and 00 means eight that read 5 V. The
// text speaks of the driven input and not of the raw bit, since the pin voltage is what the user
// sees.
const Page kOpto3{"TOpto3",
R"(<h2>Kolter Opto-3</h2>
<p>Die Opto-3-Karte von Kolter mit 16 optisch getrennten Ausgängen OA0..OA15 und 16 Eingängen OI0..OI15; die Pinbeschreibungen nennen die Anschlüsse des Steckers. Jeder Schritt schreibt die Ausgänge als Wort nach Basis+2 und liest die Eingänge aus Basis+0 und Basis+1, invertiert: ein angesteuerter Eingang liest 5 V.</p>)",
R"(<h2>Kolter Opto-3</h2>
<p>Kolter's Opto-3 card with 16 isolated outputs OA0..OA15 and 16 inputs OI0..OI15; the pin descriptions name the connector pins. Every step writes the outputs as one word to base+2 and reads the inputs from base+0 and base+1, inverted: a driven input reads 5 V.</p>)",
R"(<h2>Kolter Opto-3</h2>
<p>La carte Opto-3 de Kolter avec 16 sorties isolées OA0..OA15 et 16 entrées OI0..OI15 ; les descriptions des broches nomment les broches du connecteur. Chaque pas écrit les sorties en un mot en base+2 et lit les entrées en base+0 et base+1, inversées : une entrée pilotée lit 5 V.</p>)"};

// Outputs and inputs use the same four addresses: two words written at base+0 and base+2 cover
// base+0..base+3, and the inputs are read from those places. A read there brings the inputs, not
// the output word written before. The pin names carry the socket number first, and sockets 2 and 3
// count from 2 to 9, so 2A2..3A9 stands for 2A2..2A9 and 3A2..3A9, 16 outputs that fill the second
// word.
const Page kPio32{"TPIO32",
R"(<h2>ELV PIO-32</h2>
<p>Die Erweiterungskarte PIO-32 von ELV mit 32 Ausgängen und 32 Eingängen an drei Buchsen (Bu 1: 16, Bu 2 und Bu 3: je 8). Jeder Schritt schreibt die Ausgänge in zwei Wörtern (1A1..1A16 nach Basis+0, 2A2..3A9 nach Basis+2) und liest die Eingänge aus Basis+0 bis Basis+3. Die Hardware-Einstellungen zeigen die vier belegten Adressen.</p>)",
R"(<h2>ELV PIO-32</h2>
<p>ELV's PIO-32 extension card with 32 outputs and 32 inputs on three sockets (Bu 1: 16, Bu 2 and Bu 3: 8 each). Every step writes the outputs in two words (1A1..1A16 to base+0, 2A2..3A9 to base+2) and reads the inputs from base+0 to base+3. The hardware settings show the four addresses in use.</p>)",
R"(<h2>ELV PIO-32</h2>
<p>La carte d'extension PIO-32 d'ELV avec 32 sorties et 32 entrées sur trois connecteurs (Bu 1 : 16, Bu 2 et Bu 3 : 8 chacun). Chaque pas écrit les sorties en deux mots (1A1..1A16 en base+0, 2A2..3A9 en base+2) et lit les entrées de base+0 à base+3. Les réglages matériels montrent les quatre adresses utilisées.</p>)"};

// The sample entry LPT1=378-37A in kAccess fits this device: a printer port has its data register
// at the base, status at base+1 and control at base+2. The inputs are listed in the order of their
// status bits, ERR as bit 3 up to BSY as bit 7, and so the connector pins run 15, 13, 12, 10, 11.
// The sentence on inverted lines tells users to wire by pin level and not to invert a second time.
const Page kLpt{"TLPTInterface",
R"(<h2>LPT-Port</h2>
<p>Die Leitungen einer Druckerschnittstelle als digitale Ein- und Ausgänge: D0..D7 (Pins 2..9), AF, IT und SLI (Pins 14, 16, 17) sind Ausgänge, ERR, SLT, PE, ACK und BSY (Pins 15, 13, 12, 10, 11) Eingänge. Jede Leitung folgt ihrem Pin, auch die vom Anschluss invertierten Steuer- und BUSY-Leitungen. Adresse: LPT1=0378, LPT2=0278, LPT3=03BC ("Adresse [LPT]").</p>)",
R"(<h2>LPT port</h2>
<p>The lines of a printer port as digital inputs and outputs: D0..D7 (pins 2..9), AF, IT and SLI (pins 14, 16, 17) are outputs, ERR, SLT, PE, ACK and BSY (pins 15, 13, 12, 10, 11) inputs. Every line follows its pin, also the control and BUSY lines that the connector inverts. Address: LPT1=0378, LPT2=0278, LPT3=03BC ("Adresse [LPT]").</p>)",
R"(<h2>Port LPT</h2>
<p>Les lignes d'un port imprimante comme entrées et sorties digitales : D0..D7 (broches 2..9), AF, IT et SLI (broches 14, 16, 17) sont des sorties, ERR, SLT, PE, ACK et BSY (broches 15, 13, 12, 10, 11) des entrées. Chaque ligne suit sa broche, y compris les lignes de contrôle et BUSY que le connecteur inverse. Adresse : LPT1=0378, LPT2=0278, LPT3=03BC ("Adresse [LPT]").</p>)"};

// The relays use the eight data lines directly, so R1 and R8 together give the byte 81. No eight
// status lines are left for the inputs, as a printer port has five, and so they arrive one after
// the other on ACK: the load pulse comes first, then one clock pulse for each of the eight bits.
// Relays and inputs are both served in the same step, unlike the analyser below.
const Page kCsi{"TCSI7001",
R"(<h2>ELV CSI 7001</h2>
<p>Die Relaiskarte CSI 7001 von ELV an der Druckerschnittstelle: 8 Relais R1..R8 auf den Datenleitungen (R1 = Bit 0) und 8 Optoeingänge IN1..IN8, die jeder Schritt seriell über die Statusleitung ACK einliest (Ladeimpuls, dann acht Taktimpulse). Ein Eingang liest 5 V, wenn er angesteuert ist. Adresse wie beim LPT-Port.</p>)",
R"(<h2>ELV CSI 7001</h2>
<p>ELV's CSI 7001 relay card on a printer port: 8 relays R1..R8 on the data lines (R1 = bit 0) and 8 opto inputs IN1..IN8 that every step shifts in serially through the ACK status line (a load pulse, then eight clock pulses). An input reads 5 V when it is driven. Address as for the LPT port.</p>)",
R"(<h2>ELV CSI 7001</h2>
<p>La carte relais CSI 7001 d'ELV sur un port imprimante : 8 relais R1..R8 sur les lignes de données (R1 = bit 0) et 8 entrées opto IN1..IN8 que chaque pas lit en série par la ligne d'état ACK (une impulsion de chargement puis huit impulsions d'horloge). Une entrée lit 5 V quand elle est pilotée. Adresse comme pour le port LPT.</p>)"};

// Steps 1, 3, 5 read and steps 2, 4, 6 write, so each direction is served at half the step rate
// and a changed input can take two steps to show. Twelve outputs do not fit on eight data lines,
// hence two bytes with a strobe pulse to take them over, and the inputs are fetched singly by
// address. As the first step reads, the outputs keep their cleared state from run start until the
// second step.
const Page kAnalyser{"TELVAnalyser",
R"(<h2>ELV-Analyzer</h2>
<p>Der Analyzer von ELV an der Druckerschnittstelle: 12 Ausgänge A1..A12 und 12 Eingänge E1..E12. Die Schritte wechseln sich ab: ein Schritt liest die Eingänge (einzeln über ein Adressbyte), der nächste schreibt die Ausgänge (zwei Bytes mit Strobe-Impulsen); der erste Schritt liest. Beim Start werden die Ausgänge gelöscht, beim Stopp wird das Gerät abgeschaltet. Während der kurzen Wartezeiten läuft die übrige Schaltung weiter.</p>)",
R"(<h2>ELV analyser</h2>
<p>ELV's analyser on a printer port: 12 outputs A1..A12 and 12 inputs E1..E12. Steps alternate: one reads the inputs (one by one through an address byte), the next writes the outputs (two bytes with strobe pulses); the first step reads. At run start the outputs are cleared, at stop the device is switched off. During its short waits the rest of the circuit keeps running.</p>)",
R"(<h2>Analyseur ELV</h2>
<p>L'analyseur d'ELV sur un port imprimante : 12 sorties A1..A12 et 12 entrées E1..E12. Les pas alternent : l'un lit les entrées (une par une par un octet d'adresse), le suivant écrit les sorties (deux octets avec impulsions de strobe) ; le premier pas lit. Au démarrage les sorties sont effacées, à l'arrêt l'appareil est éteint. Pendant ses courtes attentes le reste du circuit continue.</p>)"};

}  // namespace
