// What the serial relay and I/O modules are for, in three languages.
#include "core/HelpText.h"

namespace {

// A function-like table is not needed here: the macro expands to bare string literals, which the
// compiler joins with the literal in front of it, so the paragraph becomes the tail of the German
// argument. A comma before the macro would split it off as a further argument. The backslash has
// to be the last character of its line, or the definition ends there and the rest is read as code.
#define KEL_COM_DE                                                                                          \
  "<p>Das Modul h\u00e4ngt an einer COM-Schnittstelle, die Sie im Eigenschaften-Dialog w\u00e4hlen. Welches " \
  "Ger\u00e4t eine COM-Nummer auf diesem Rechner meint, steht einmalig in \"Settings/Devices.ini\" Ihres "   \
  "Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; ohne Eintrag bleibt "  \
  "die Schnittstelle geschlossen und die Simulation l\u00e4uft ohne das Modul weiter. Bleibt eine Antwort "  \
  "aus oder ist sie unvollst\u00e4ndig, wird sie nach einer Wartezeit (mindestens 200 ms) verworfen und neu " \
  "angefragt.</p>"
// The English wording of the same paragraph; a changed fact, such as the 200 ms or the section
// name, has to be changed in the three macros together. The promise holds in Sios.cpp, for
// example: a closed port makes the step return early, and an expired wait drains the line and
// clears Pending, so that the next step can ask again.
#define KEL_COM_EN                                                                                         \
  "<p>The module sits on a COM port that you choose in the options dialog. Which device a COM number "      \
  "means on this computer is set once in \"Settings/Devices.ini\" of your settings folder, section [COM], " \
  "for example <code>COM1=/dev/ttyUSB0</code>; without an entry the port stays closed and the run goes on " \
  "without the module. An answer that does not come, or comes incomplete, is dropped after a time-out (at " \
  "least 200 ms) and asked for again.</p>"
#define KEL_COM_FR                                                                                           \
  "<p>Le module se trouve sur un port COM que vous choisissez dans le dialogue des propri\u00e9t\u00e9s. Le "  \
  "p\u00e9riph\u00e9rique que d\u00e9signe un num\u00e9ro COM sur cet ordinateur se r\u00e8gle une fois dans " \
  "\"Settings/Devices.ini\" de votre dossier de r\u00e9glages, section [COM], par exemple "                   \
  "<code>COM1=/dev/ttyUSB0</code> ; sans entr\u00e9e le port reste ferm\u00e9 et la simulation continue sans " \
  "le module. Une r\u00e9ponse qui ne vient pas, ou incompl\u00e8te, est abandonn\u00e9e apr\u00e8s un d\u00e9lai " \
  "(au moins 200 ms) et redemand\u00e9e.</p>"

// The arguments are the key, then German, English and French, in this order; a swapped pair would
// still compile, since they are plain strings alike. The object is not used by name, so its effect
// has to come from its construction at program start. With the 400 ms pause a card can take at
// most 2.5 frames a second (1000 / 400), which is why the pause is worth telling the user.
const THelpTextRegistrar kTK8056{"TK8056",
  "<h2>Velleman K8056</h2><p>Eine Karte mit acht Relais R1..R8. Mehrere Karten teilen sich eine Leitung; jede "
  "hat eine Kartenadresse (1..255, Zeile \"Adresse (Karte)\"). Ge\u00e4nderte Relais gehen als Rahmen aus f\u00fcnf "
  "Bytes mit Pr\u00fcfsumme hinaus (2400 Baud), danach wartet die Karte 400 ms. Unver\u00e4nderte Relais werden nicht "
  "gesendet, auch nicht nach einem Neustart.</p>" KEL_COM_DE,
  "<h2>Velleman K8056</h2><p>A card of eight relays R1..R8. Several cards share one line; each has a card "
  "address (1..255, row \"Address (card)\"). Changed relays go out as a frame of five bytes with a checksum "
  "(2400 baud); the card then pauses 400 ms. Relays that did not change are not sent, not even after a "
  "restart.</p>" KEL_COM_EN,
  "<h2>Velleman K8056</h2><p>Une carte de huit relais R1..R8. Plusieurs cartes partagent une ligne ; chacune a "
  "une adresse (1..255, ligne \"Adresse (carte)\"). Les relais modifi\u00e9s partent dans une trame de cinq octets "
  "avec somme de contr\u00f4le (2400 bauds) ; la carte fait ensuite une pause de 400 ms. Les relais inchang\u00e9s ne "
  "sont pas envoy\u00e9s, m\u00eame apr\u00e8s un red\u00e9marrage.</p>" KEL_COM_FR};

// The key keeps the underscore spelling while the heading carries the product's name for the
// reader; the two may differ, but the key is an identifier and must not be translated or tidied
// up. Three ports of eight bits give the 24 lines of the heading. The direction is described per
// port, so the text must not suggest that a single pin such as A3 can be switched alone.
const THelpTextRegistrar kTRavar{"TRavar_USB_IO24",
  "<h2>USB I/O 24 II</h2><p>Drei 8-Bit-Ports A, B und C (Pins A0..C7). Jeder Port ist im Eigenschaften-Dialog "
  "ganz Eingang oder ganz Ausgang. Beim Start meldet jeder Port seine Richtung; Ausg\u00e4nge werden geschrieben, "
  "wenn sie sich \u00e4ndern, Eing\u00e4nge der Reihe nach abgefragt (9600 Baud, virtuelle COM-Schnittstelle des "
  "USB-Bausteins).</p>" KEL_COM_DE,
  "<h2>USB I/O 24 II</h2><p>Three 8-bit ports A, B and C (pins A0..C7). In the options dialog each port is all "
  "input or all output. At run start every port sends its direction; outputs are written when they change, "
  "inputs are polled one after the other (9600 baud, the virtual COM port of the USB chip).</p>" KEL_COM_EN,
  "<h2>USB I/O 24 II</h2><p>Trois ports de 8 bits A, B et C (broches A0..C7). Dans le dialogue des "
  "propri\u00e9t\u00e9s, chaque port est enti\u00e8rement entr\u00e9e ou sortie. Au d\u00e9marrage chaque port envoie sa "
  "direction ; les sorties sont \u00e9crites quand elles changent, les entr\u00e9es interrog\u00e9es l'une apr\u00e8s "
  "l'autre (9600 bauds, port COM virtuel de la puce USB).</p>" KEL_COM_FR};

// The shared paragraph stands on a line of its own after the German text, still without a comma,
// and so is joined to it like the others. Pin names follow from the card number: card 12 has
// 12K1..12K8, and a full chain of 60 cards has 60 * 8 = 480 relays. A changed upper limit
// therefore touches the three texts here and the range of the names.
const THelpTextRegistrar kTSerRelais{"TSerRelais",
  "<h2>Serielle Relaiskarten</h2><p>Eine Kette von 1 bis 60 Karten mit je acht Relais an einer COM-Schnittstelle "
  "(Zeile \"Karten\"); die Pins der Karte n hei\u00dfen nK1..nK8. Beim Start geht ein Initialisierungsrahmen an die "
  "Kette, danach sendet jede Karte einen Rahmen aus vier Bytes, wenn sich ihre Relais \u00e4ndern (19200 Baud).</p>"
  KEL_COM_DE,
  "<h2>Serial relay cards</h2><p>A chain of 1 to 60 cards of eight relays each on one COM port (row \"Cards\"); "
  "the pins of card n are nK1..nK8. At run start a set-up frame goes to the chain; then every card sends a "
  "frame of four bytes whenever its relays change (19200 baud).</p>" KEL_COM_EN,
  "<h2>Cartes relais s\u00e9rie</h2><p>Une cha\u00eene de 1 \u00e0 60 cartes de huit relais sur un port COM (ligne "
  "\"Cartes\") ; les broches de la carte n sont nK1..nK8. Au d\u00e9marrage une trame d'initialisation part vers "
  "la cha\u00eene ; ensuite chaque carte envoie une trame de quatre octets quand ses relais changent (19200 "
  "bauds).</p>" KEL_COM_FR};

const THelpTextRegistrar kTDLP_IO8{"TDLP_IO8",
  "<h2>DLP-IO8</h2><p>Acht Kan\u00e4le CH1..CH8. Im Pin-Dialog \u00f6ffnet \"\u00c4ndern\" die Einstellung eines Kanals: "
  "Modus (Analog 0..5 V, Digital, Temperatur mit DS1820, DS18S20 oder DS18B20 in \u00b0C, \u00b0F oder \u00b0K), "
  "Richtung (nur digitale Kan\u00e4le k\u00f6nnen Ausg\u00e4nge sein) und Abschalten. Jeder Schritt bedient einen "
  "Kanal; Ausg\u00e4nge werden nur bei \u00c4nderung gesendet (115200 Baud).</p>" KEL_COM_DE,
  "<h2>DLP-IO8</h2><p>Eight channels CH1..CH8. In the pin dialog \"Change\" opens a channel's settings: mode "
  "(analog 0..5 V, digital, temperature from a DS1820, DS18S20 or DS18B20 in \u00b0C, \u00b0F or \u00b0K), "
  "direction (only digital channels may be outputs) and disabling. Each step serves one channel; outputs are "
  "sent only when they change (115200 baud).</p>" KEL_COM_EN,
  "<h2>DLP-IO8</h2><p>Huit canaux CH1..CH8. Dans le dialogue des broches, \"Modifier\" ouvre les r\u00e9glages "
  "d'un canal : mode (analogique 0..5 V, digital, temp\u00e9rature d'un DS1820, DS18S20 ou DS18B20 en \u00b0C, "
  "\u00b0F ou \u00b0K), direction (seuls les canaux digitaux peuvent \u00eatre des sorties) et d\u00e9sactivation. "
  "Chaque pas sert un canal ; les sorties ne sont envoy\u00e9es que lorsqu'elles changent (115200 bauds).</p>"
  KEL_COM_FR};

// One relay a step means that a pass over the four takes at least four steps: when RL1 to RL4
// change together, they do not switch in the same step. The sentence about the restart matters for
// a user who has cut the module's power in between, because an unchanged relay gets no new command
// then. It differs on purpose from the text of TRelInt, where a restart does send.
const THelpTextRegistrar kTDLP_IOR4{"TDLP_IOR4",
  "<h2>DLP-IOR4</h2><p>Vier Relais RL1..RL4. Jeder Schritt pr\u00fcft ein Relais und sendet dessen Befehlszeichen, "
  "wenn es sich ge\u00e4ndert hat; ein Relais in seinem zuletzt gesendeten Zustand wird auch nach einem Neustart "
  "nicht erneut gesendet (9600 Baud).</p>" KEL_COM_DE,
  "<h2>DLP-IOR4</h2><p>Four relays RL1..RL4. Each step checks one relay and sends its command character when "
  "it changed; a relay still in its last sent state is not sent again, not even after a restart (9600 "
  "baud).</p>" KEL_COM_EN,
  "<h2>DLP-IOR4</h2><p>Quatre relais RL1..RL4. Chaque pas v\u00e9rifie un relais et envoie son caract\u00e8re de "
  "commande s'il a chang\u00e9 ; un relais encore dans son dernier \u00e9tat envoy\u00e9 n'est pas renvoy\u00e9, m\u00eame "
  "apr\u00e8s un red\u00e9marrage (9600 bauds).</p>" KEL_COM_FR};

// The facts come from Sios.cpp and must follow it: 19200 baud and two stop bits from
// SetSiosDefaults, and the 2.5 V of AIC and AID from the pin ranges in the constructor of
// TSiosAInPort. Digital and analog requests alternate and an analog answer serves one of four
// channels, so a fresh value of AIA takes eight answers. The decimal comma in German and French is
// intended.
const THelpTextRegistrar kTSios{"TSios",
  "<h2>SIOS</h2><p>Acht Digitalausg\u00e4nge DO0..DO7, zwei Analogausg\u00e4nge AOA und AOB (0..5 V), acht Digitaleing\u00e4nge DI0..DI7 und vier Analogeing\u00e4nge AIA..AID (AIC und AID 0..2,5 V). Die Eing\u00e4nge werden abwechselnd digital und analog abgefragt, immer eine Anfrage zur Zeit; Digital- und Analogausg\u00e4nge werden im Wechsel nach jeder Antwort geschrieben (19200 Baud, 2 Stoppbits).</p>" KEL_COM_DE,
  "<h2>SIOS</h2><p>Eight digital outputs DO0..DO7, two analog outputs AOA and AOB (0..5 V), eight digital inputs DI0..DI7 and four analog inputs AIA..AID (AIC and AID 0..2.5 V). The inputs are asked for in turn, digital then analog, one request at a time; digital and analog outputs are written in turn after every answer (19200 baud, 2 stop bits).</p>" KEL_COM_EN,
  "<h2>SIOS</h2><p>Huit sorties digitales DO0..DO7, deux sorties analogiques AOA et AOB (0..5 V), huit entr\u00e9es digitales DI0..DI7 et quatre entr\u00e9es analogiques AIA..AID (AIC et AID 0..2,5 V). Les entr\u00e9es sont interrog\u00e9es tour \u00e0 tour, digitales puis analogiques, une demande \u00e0 la fois ; les sorties digitales et analogiques sont \u00e9crites \u00e0 tour de r\u00f4le apr\u00e8s chaque r\u00e9ponse (19200 bauds, 2 bits d'arr\u00eat).</p>" KEL_COM_FR};

// Here the outputs are written before each new request, as TCompuLab has a single output port and
// needs no turn between two. The order "B and A" is that of the code: a channel flag of 0 puts the
// answer into the second pin, AIB. A round over the digital inputs and both analog channels takes
// four answers, against eight for the SIOS.
const THelpTextRegistrar kTCompuLab{"TCompuLab",
  "<h2>CompuLAB (RS232)</h2><p>Acht Digitalausg\u00e4nge DO0..DO7, acht Digitaleing\u00e4nge DI0..DI7 und zwei Analogeing\u00e4nge AIA und AIB (0..5 V). Die Eing\u00e4nge werden abwechselnd digital und analog abgefragt, die Analogkan\u00e4le B und A im Wechsel; die Ausg\u00e4nge werden nach jeder Antwort geschrieben (19200 Baud, 2 Stoppbits).</p>" KEL_COM_DE,
  "<h2>CompuLAB (RS232)</h2><p>Eight digital outputs DO0..DO7, eight digital inputs DI0..DI7 and two analog inputs AIA and AIB (0..5 V). The inputs are asked for in turn, digital then analog, the analog channels B and A alternating; the outputs are written after every answer (19200 baud, 2 stop bits).</p>" KEL_COM_EN,
  "<h2>CompuLAB (RS232)</h2><p>Huit sorties digitales DO0..DO7, huit entr\u00e9es digitales DI0..DI7 et deux entr\u00e9es analogiques AIA et AIB (0..5 V). Les entr\u00e9es sont interrog\u00e9es tour \u00e0 tour, digitales puis analogiques, les canaux B et A en alternance ; les sorties sont \u00e9crites apr\u00e8s chaque r\u00e9ponse (19200 bauds, 2 bits d'arr\u00eat).</p>" KEL_COM_FR};

// The bare percent sign is meant as text, so the string must not be handed to a printf-like
// function as its format. The 21 ms are a lower limit between requests: at best about 47 requests
// go out a second (1000 / 21), and as EX and EY share them in turn, one of the two is renewed
// every 42 ms at the earliest.
const THelpTextRegistrar kTFT_Intelligent{"TFT_Intelligent",
  "<h2>fischertechnik 30402</h2><p>Vier Motoren M1..M4, jeder links (L) oder rechts (R), acht Digitaleing\u00e4nge E1..E8 und zwei Analogeing\u00e4nge EX und EY (0..100 %). H\u00f6chstens alle 21 ms geht eine Anfrage mit den Motorzust\u00e4nden hinaus, ihre Antwort bringt die Eing\u00e4nge und abwechselnd EX oder EY (9600 Baud).</p>" KEL_COM_DE,
  "<h2>fischertechnik 30402</h2><p>Four motors M1..M4, each left (L) or right (R), eight digital inputs E1..E8 and two analog inputs EX and EY (0..100 %). At most every 21 ms a request with the motor states goes out; its answer brings the inputs and, in turn, EX or EY (9600 baud).</p>" KEL_COM_EN,
  "<h2>fischertechnik 30402</h2><p>Quatre moteurs M1..M4, chacun \u00e0 gauche (L) ou \u00e0 droite (R), huit entr\u00e9es digitales E1..E8 et deux entr\u00e9es analogiques EX et EY (0..100 %). Au plus toutes les 21 ms part une demande avec l'\u00e9tat des moteurs ; sa r\u00e9ponse apporte les entr\u00e9es et, \u00e0 tour de r\u00f4le, EX ou EY (9600 bauds).</p>" KEL_COM_FR};

// A separate key and a complete text of its own, not an addition to the text of the 30402, so a
// fact common to both, such as the 21 ms, has to be changed in six places: two entries with three
// languages. Eight motors with two directions make sixteen states, which matches the two motor
// bytes of a request.
const THelpTextRegistrar kTFT_IntelligentExtension{"TFT_IntelligentExtension",
  "<h2>fischertechnik 30402 + 16554</h2><p>Das Interface 30402 mit dem Extension-Modul 16554: acht Motoren M1..M8, jeder links (L) oder rechts (R), sechzehn Digitaleing\u00e4nge E1..E16 und zwei Analogeing\u00e4nge EX und EY (0..100 %). H\u00f6chstens alle 21 ms geht eine Anfrage mit beiden Motorbytes hinaus (9600 Baud).</p>" KEL_COM_DE,
  "<h2>fischertechnik 30402 + 16554</h2><p>The 30402 interface with the 16554 extension module: eight motors M1..M8, each left (L) or right (R), sixteen digital inputs E1..E16 and two analog inputs EX and EY (0..100 %). At most every 21 ms a request with both motor bytes goes out (9600 baud).</p>" KEL_COM_EN,
  "<h2>fischertechnik 30402 + 16554</h2><p>L'interface 30402 avec le module d'extension 16554 : huit moteurs M1..M8, chacun \u00e0 gauche (L) ou \u00e0 droite (R), seize entr\u00e9es digitales E1..E16 et deux entr\u00e9es analogiques EX et EY (0..100 %). Au plus toutes les 21 ms part une demande avec les deux octets moteurs (9600 bauds).</p>" KEL_COM_FR};

// The key equals the class name TRelInt in ModulBus.h, and the row name \"Device\" stands for its
// field Address, which starts at 1. That the relays go out again although unchanged rests on
// LastSent: LineReturned sets it to the complement of the relay byte, for example 0xFA for relays
// 0x05. A byte never equals its own complement, so the next comparison finds a change.
const THelpTextRegistrar kTRelInt{"TRelInt",
  "<h2>ModulBus Rel. Interface</h2><p>Acht Relais REL1..REL8 eines ModulBus-Relaisinterfaces mit seiner Ger\u00e4teadresse (1..255, Zeile \"Ger\u00e4t\"). Ge\u00e4nderte Relais gehen als Rahmen aus f\u00fcnf Bytes hinaus, nach einem Neustart einmal sicher (9600 Baud, 2 Stoppbits).</p>" KEL_COM_DE,
  "<h2>ModulBus Rel. Interface</h2><p>Eight relays REL1..REL8 of a ModulBus relay interface with its device address (1..255, row \"Device\"). Changed relays go out as a frame of five bytes, and once after every restart (9600 baud, 2 stop bits).</p>" KEL_COM_EN,
  "<h2>ModulBus Rel. Interface</h2><p>Huit relais REL1..REL8 d'une interface relais ModulBus avec son adresse (1..255, ligne \"Appareil\"). Les relais modifi\u00e9s partent dans une trame de cinq octets, et une fois apr\u00e8s chaque red\u00e9marrage (9600 bauds, 2 bits d'arr\u00eat).</p>" KEL_COM_FR};

// One byte is enough for an event because its low five bits hold the input number (0..31, room for
// thirty inputs) and bits 7 and 6 the direction: 0x83 reports input number 3 high, 0x43 the same
// input low. As events report changes alone, the start query is needed to learn the state of
// inputs that do not move; its answer of four bytes has 32 bits for them.
const THelpTextRegistrar kTRD30{"TRD30",
  "<h2>ModulBus RD30</h2><p>Drei\u00dfig Digitaleing\u00e4nge D1..D30. Beim Start fragt das Interface alle Eing\u00e4nge ab (bis zu einer Sekunde); danach meldet das Modul jede \u00c4nderung als ein Byte, das den Eingang auf High oder Low setzt (9600 Baud).</p>" KEL_COM_DE,
  "<h2>ModulBus RD30</h2><p>Thirty digital inputs D1..D30. At run start the interface asks for all inputs (up to one second); then the module reports every change as one byte that sets the input high or low (9600 baud).</p>" KEL_COM_EN,
  "<h2>ModulBus RD30</h2><p>Trente entr\u00e9es digitales D1..D30. Au d\u00e9marrage l'interface demande toutes les entr\u00e9es (jusqu'\u00e0 une seconde) ; ensuite le module signale chaque changement par un octet qui met l'entr\u00e9e \u00e0 l'\u00e9tat haut ou bas (9600 bauds).</p>" KEL_COM_FR};

// One interface object serves one group, because TWR64 holds a single Group next to its Address.
// Eight groups of eight outputs make 64, so a user who wants the whole module needs eight
// interfaces with the same address and the groups 1 to 8. The range 1..8 in the text has to stay
// in step with the limit in the options dialog.
const THelpTextRegistrar kTWR64{"TWR64",
  "<h2>ModulBus WR64</h2><p>Acht Ausg\u00e4nge D0..D7 einer Gruppe (1..8, Zeile \"Gruppe\") eines WR64 mit seiner Ger\u00e4teadresse (1..255). Ge\u00e4nderte Ausg\u00e4nge gehen als drei Bytes hinaus: Adresse, Gruppe, Ausgangsbyte (9600 Baud).</p>" KEL_COM_DE,
  "<h2>ModulBus WR64</h2><p>Eight outputs D0..D7 of one group (1..8, row \"Group\") of a WR64 with its device address (1..255). Changed outputs go out as three bytes: address, group, output byte (9600 baud).</p>" KEL_COM_EN,
  "<h2>ModulBus WR64</h2><p>Huit sorties D0..D7 d'un groupe (1..8, ligne \"Groupe\") d'un WR64 avec son adresse (1..255). Les sorties modifi\u00e9es partent en trois octets : adresse, groupe, octet de sortie (9600 bauds).</p>" KEL_COM_FR};

// The PWM range is that of the byte made by PwmByte, which clamps the pin value and rounds halves
// to the even neighbour: 2.5 gives 2, 3.5 gives 4, 300 gives 255. The delay counts before each of
// the three commands, so 10 ms add 30 ms to a full round. The row name stays English in the three
// texts, and in quotes, so that it can be found.
const THelpTextRegistrar kTAD210{"TAD210",
  "<h2>ModulBus AD210</h2><p>Zwei Analogeing\u00e4nge A1 und A2 (0..30,69) und ein PWM-Ausgang D1 (0..255). Das Interface sendet abwechselnd den PWM-Wert und die Anfragen der beiden Kan\u00e4le; \"Request Delay [ms]\" legt eine Pause vor jeden der drei Befehle (38400 Baud).</p>" KEL_COM_DE,
  "<h2>ModulBus AD210</h2><p>Two analog inputs A1 and A2 (0..30.69) and one PWM output D1 (0..255). The interface sends in turn the PWM value and the requests of both channels; \"Request Delay [ms]\" puts a pause before each of the three commands (38400 baud).</p>" KEL_COM_EN,
  "<h2>ModulBus AD210</h2><p>Deux entr\u00e9es analogiques A1 et A2 (0..30,69) et une sortie MLI D1 (0..255). L'interface envoie \u00e0 tour de r\u00f4le la valeur MLI et les demandes des deux canaux ; \"Request Delay [ms]\" met une pause avant chacune des trois commandes (38400 bauds).</p>" KEL_COM_FR};

// Both cycles have a pause of their own, so a pair of them takes at least 20 ms and the inputs are
// read at most 50 times a second. An input pulse shorter than that can be missed, and the figure
// is in the text to let the user judge this. Even parity is named because a wrong line setting
// spoils the transfer.
const THelpTextRegistrar kTIO88{"TIO88",
  "<h2>ELV IO88</h2><p>Acht Digitalausg\u00e4nge DO0..DO7 und acht Digitaleing\u00e4nge DI0..DI7. Ausgangs- und Eingangszyklus wechseln sich ab, jeder mit einer Pause von 10 ms; Ausg\u00e4nge werden nur bei \u00c4nderung gesendet (9600 Baud, gerade Parit\u00e4t).</p>" KEL_COM_DE,
  "<h2>ELV IO88</h2><p>Eight digital outputs DO0..DO7 and eight digital inputs DI0..DI7. Output and input cycles take turns, each with a pause of 10 ms; outputs are sent only when they change (9600 baud, even parity).</p>" KEL_COM_EN,
  "<h2>ELV IO88</h2><p>Huit sorties digitales DO0..DO7 et huit entr\u00e9es digitales DI0..DI7. Les cycles de sortie et d'entr\u00e9e alternent, chacun avec une pause de 10 ms ; les sorties ne sont envoy\u00e9es que lorsqu'elles changent (9600 bauds, parit\u00e9 paire).</p>" KEL_COM_FR};

// A cycle has no fixed length here: it lasts until the end byte arrives. What happens when that
// byte stays away is not said in this text but in the shared paragraph behind it, which covers an
// incomplete answer too; leaving the macro out would drop that half of the explanation. Mind the
// odd parity, as the IO88 above uses an even one.
const THelpTextRegistrar kTCSI7002{"TCSI7002",
  "<h2>ELV CSI 7002</h2><p>Acht Relais R1..R8 und acht Eing\u00e4nge IN1..IN8. Ausgangs- und Eingangszyklus wechseln sich ab; ein Zyklus endet, wenn das Modul seine Antwort bis zum Endbyte geschickt hat. Ge\u00e4nderte Relais gehen als Rahmen mit Pr\u00fcfsumme hinaus (38400 Baud, ungerade Parit\u00e4t).</p>" KEL_COM_DE,
  "<h2>ELV CSI 7002</h2><p>Eight relays R1..R8 and eight inputs IN1..IN8. Output and input cycles take turns; a cycle ends when the module has sent its answer up to the end byte. Changed relays go out as a frame with a checksum (38400 baud, odd parity).</p>" KEL_COM_EN,
  "<h2>ELV CSI 7002</h2><p>Huit relais R1..R8 et huit entr\u00e9es IN1..IN8. Les cycles de sortie et d'entr\u00e9e alternent ; un cycle finit quand le module a envoy\u00e9 sa r\u00e9ponse jusqu'\u00e0 l'octet de fin. Les relais modifi\u00e9s partent dans une trame avec somme de contr\u00f4le (38400 bauds, parit\u00e9 impaire).</p>" KEL_COM_FR};

// The key says nothing of the model, while the heading names the PC-IO 16; other ELV devices have
// entries of their own, so the heading is what tells them apart for the reader. The names run over
// two groups of eight, OA0..OA7 and OB0..OB7, likewise for the inputs, which gives sixteen each
// way. The short form OA0..OB7 is to be read like that.
const THelpTextRegistrar kTELVInterface{"TELVInterface",
  "<h2>ELV PC-IO 16</h2><p>Sechzehn Digitalausg\u00e4nge OA0..OB7 und sechzehn Digitaleing\u00e4nge IA0..IB7 (mit ihren Pins am Stecker). Beim Start geht der Startbefehl hinaus; dann wechseln sich Ausgangs- und Eingangszyklus ab, ge\u00e4nderte Ausg\u00e4nge gehen als Rahmen mit Pr\u00fcfsumme hinaus (38400 Baud, ungerade Parit\u00e4t).</p>" KEL_COM_DE,
  "<h2>ELV PC-IO 16</h2><p>Sixteen digital outputs OA0..OB7 and sixteen digital inputs IA0..IB7 (with their connector pins). At run start the start command goes out; then output and input cycles take turns, changed outputs go out as a frame with a checksum (38400 baud, odd parity).</p>" KEL_COM_EN,
  "<h2>ELV PC-IO 16</h2><p>Seize sorties digitales OA0..OB7 et seize entr\u00e9es digitales IA0..IB7 (avec leurs broches du connecteur). Au d\u00e9marrage part la commande de d\u00e9marrage ; ensuite les cycles de sortie et d'entr\u00e9e alternent, les sorties modifi\u00e9es partent dans une trame avec somme de contr\u00f4le (38400 bauds, parit\u00e9 impaire).</p>" KEL_COM_FR};

// Ten bits divide 0..5 V into 1024 values, a step of about 4.9 mV. A round has three parts and
// serves one analog channel, so six rounds, 18 parts in all, pass before AN0..AN5 have each been
// read once, which is slow at 2400 baud. The row names \"Digital 0\" to \"Digital 7\" are quoted
// as they stand in the dialog, alike in the three languages.
const THelpTextRegistrar kTM232{"TM232",
  "<h2>ELV M232</h2><p>Acht digitale Leitungen, jede im Eigenschaften-Dialog Eingang oder Ausgang (Zeilen \"Digital 0\"..\"Digital 7\"; der Pin wechselt sofort den Port), und sechs Analogeing\u00e4nge AN0..AN5 mit 10 Bit (0..5 V). Ausg\u00e4nge, Eing\u00e4nge und ein Analogkanal werden reihum bedient, jede Antwort endet mit ACK (2400 Baud).</p>" KEL_COM_DE,
  "<h2>ELV M232</h2><p>Eight digital lines, each an input or an output in the options dialog (rows \"Digital 0\"..\"Digital 7\"; the pin moves to its port at once), and six 10-bit analog inputs AN0..AN5 (0..5 V). Outputs, inputs and one analog channel are served in turn, every answer ends with ACK (2400 baud).</p>" KEL_COM_EN,
  "<h2>ELV M232</h2><p>Huit lignes digitales, chacune entr\u00e9e ou sortie dans le dialogue des propri\u00e9t\u00e9s (lignes \"Digital 0\"..\"Digital 7\" ; la broche change de port aussit\u00f4t), et six entr\u00e9es analogiques AN0..AN5 de 10 bits (0..5 V). Sorties, entr\u00e9es et un canal analogique sont servis \u00e0 tour de r\u00f4le, chaque r\u00e9ponse finit par ACK (2400 bauds).</p>" KEL_COM_FR};

}  // namespace
