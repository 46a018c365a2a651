// What the serial relay and I/O modules are for, in three languages.
#include "core/HelpText.h"

namespace {

#define KEL_COM_DE                                                                                          \
  "<p>Das Modul h\u00e4ngt an einer COM-Schnittstelle, die Sie im Eigenschaften-Dialog w\u00e4hlen. Welches " \
  "Ger\u00e4t eine COM-Nummer auf diesem Rechner meint, steht einmalig in \"Settings/Devices.ini\" Ihres "   \
  "Einstellungsordners, Abschnitt [COM], zum Beispiel <code>COM1=/dev/ttyUSB0</code>; ohne Eintrag bleibt "  \
  "die Schnittstelle geschlossen und die Simulation l\u00e4uft ohne das Modul weiter. Bleibt eine Antwort "  \
  "aus oder ist sie unvollst\u00e4ndig, wird sie nach einer Wartezeit (mindestens 200 ms) verworfen und neu " \
  "angefragt.</p>"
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

}  // namespace
