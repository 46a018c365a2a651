// What the network interfaces are for, in three languages.
#include "core/HelpText.h"

namespace {

// The unnamed namespace keeps other sources from naming this constant, so its effect has to come
// from its construction at program start. The key is the class name that PureTcp.cpp registers,
// followed by the German, English and French text in that order. The texts restate what TPureTCP
// does: the seconds 0 and 30 come from the test Second % 30 in RetryClient, and the 64 KiB limit
// returns in the note of ClientCycle. Whoever changes such behaviour has three texts to change as
// well.
const THelpTextRegistrar kTPureTCP{"TPureTCP",
  "<h2>TCP (Rohdaten)</h2><p>Tauscht Texte \u00fcber eine einfache TCP-Verbindung aus, als Client eines "
  "entfernten Servers oder als Server f\u00fcr entfernte Clients (Zeile \"Typ\"). Eine fallende Flanke an "
  "\"|SND\" sendet Pr\u00e4fix, den Text an \"$TX\" und Suffix (\"Rahmen\") vollst\u00e4ndig. Eine fallende Flanke an "
  "\"|REC\" setzt \"BSY\" und wartet auf einen Text, abgeschlossen durch das Trennzeichen oder nach einer festen "
  "L\u00e4nge (\"Synchronisation\"); er erscheint an \"$RX\", und \"BSY\" f\u00e4llt. \"CN\" ist High, solange eine "
  "Verbindung besteht. Als Server lauscht die Schnittstelle nur auf 127.0.0.1, au\u00dfer \"Settings/Devices.ini\" "
  "nennt unter [TCP] eine andere <code>ServerAddress</code>; <code>AllowedPeers</code> begrenzt, wer sich verbinden "
  "darf. H\u00f6chstens 32 Gegenstellen und 64 KiB je Text. Ein Client versucht in den Sekunden 0 und 30 jeder Minute "
  "neu zu verbinden. "
  "Die Adresse 127.0.0.1 ist nicht privat: jedes Benutzerkonto dieses Rechners kann sich mit einem solchen Server "
  "verbinden, und <code>AllowedPeers</code> unterscheidet lokale Konten nicht (alle kommen von 127.0.0.1). Als "
  "Server nur auf Rechnern nutzen, deren andere Konten Sie kennen.</p>",
  "<h2>TCP (raw)</h2><p>Exchanges texts over a plain TCP connection, as a client of a remote server or as a "
  "server for remote clients (row \"Type\"). A falling edge at \"|SND\" sends the prefix, the text at \"$TX\" "
  "and the suffix (\"Frame\"), whole. A falling edge at \"|REC\" raises \"BSY\" and waits for one text, ended by "
  "the separator or after a fixed length (\"Synchronisation\"); it shows at \"$RX\" and \"BSY\" falls. \"CN\" is "
  "high while a connection stands. As a server the interface listens on 127.0.0.1 only, unless "
  "\"Settings/Devices.ini\" names another <code>ServerAddress</code> under [TCP]; <code>AllowedPeers</code> limits "
  "who may connect. At most 32 peers and 64 KiB per text. A client tries to connect again in the seconds 0 and 30 "
  "of every minute. "
  "The address 127.0.0.1 is not private: every account on this computer can connect to such a server, and "
  "<code>AllowedPeers</code> cannot tell local accounts apart (they all come from 127.0.0.1). Use a server only on "
  "computers whose other accounts you trust.</p>",
  "<h2>TCP (brut)</h2><p>\u00c9change des textes sur une simple connexion TCP, comme client d'un serveur "
  "distant ou comme serveur pour des clients distants (ligne \"Type\"). Un front descendant sur \"|SND\" envoie "
  "le pr\u00e9fixe, le texte de \"$TX\" et le suffixe (\"Cadre\"), en entier. Un front descendant sur \"|REC\" met "
  "\"BSY\" \u00e0 l'\u00e9tat haut et attend un texte, termin\u00e9 par le s\u00e9parateur ou apr\u00e8s une longueur fixe "
  "(\"Synchronisation\") ; il appara\u00eet sur \"$RX\" et \"BSY\" retombe. \"CN\" est haut tant qu'une connexion "
  "existe. En serveur, l'interface n'\u00e9coute que sur 127.0.0.1, sauf si \"Settings/Devices.ini\" nomme une autre "
  "<code>ServerAddress</code> sous [TCP] ; <code>AllowedPeers</code> limite qui peut se connecter. Au plus 32 "
  "correspondants et 64 Kio par texte. Un client retente la connexion aux secondes 0 et 30 de chaque minute. "
  "L'adresse 127.0.0.1 n'est pas priv\u00e9e : tout compte de cet ordinateur peut se connecter \u00e0 un tel serveur, "
  "et <code>AllowedPeers</code> ne distingue pas les comptes locaux (tous viennent de 127.0.0.1). N'utilisez un "
  "serveur que sur des ordinateurs dont vous connaissez les autres comptes.</p>"};

// The text has to name what differs from TPureTCP, such as the host that is not preset, where
// TPureTCP starts with 127.0.0.1. The delay here is in milliseconds and covers a round of three
// groups, so 300 gives a group its turn about every 100 ms; the SNMP modules below count their
// delay in steps of 100 ms instead. Pin names, commands and row labels such as Vref stay the same
// in the three languages, so that a reader finds them again in the program.
const THelpTextRegistrar kTNetAVRTCP{"TNetAVRTCP",
  "<h2>Pollin AVR-NET-IO</h2><p>Die Ethernet-Platine mit acht Digitalausg\u00e4ngen DO0..DO7, vier "
  "Digitaleing\u00e4ngen DI0..DI3 und vier Analogeing\u00e4ngen AI0..AI3 (10 Bit, Referenz \"Vref [mV]\"). Sie wird "
  "\u00fcber ihre Textbefehle (SETPORT, GETPORT, GETADC) per TCP angesprochen, Port 50290. Es ist zun\u00e4chst kein "
  "Host eingestellt: erst wenn Sie die Adresse der Platine eintragen (ab Werk 192.168.0.90), wird verbunden. Je "
  "Zug wird eine der drei Gruppen bedient; \"Request Delay [ms]\" ist die Zeit, in der alle drei einmal an der "
  "Reihe sind. Ge\u00e4nderte Ausg\u00e4nge werden einmal gesendet.</p>",
  "<h2>Pollin AVR-NET-IO</h2><p>The Ethernet board with eight digital outputs DO0..DO7, four digital inputs "
  "DI0..DI3 and four analogue inputs AI0..AI3 (10 bits, reference \"Vref [mV]\"). It is driven through its text "
  "commands (SETPORT, GETPORT, GETADC) over TCP, port 50290. No host is set at first: only once you enter the "
  "board's address (192.168.0.90 as it leaves the factory) does it connect. Each turn serves one of the three "
  "groups; \"Request Delay [ms]\" is the time in which all three have their turn once. Changed outputs are sent "
  "once.</p>",
  "<h2>Pollin AVR-NET-IO</h2><p>La carte Ethernet \u00e0 huit sorties digitales DO0..DO7, quatre entr\u00e9es "
  "digitales DI0..DI3 et quatre entr\u00e9es analogiques AI0..AI3 (10 bits, r\u00e9f\u00e9rence \"Vref [mV]\"). Elle "
  "est pilot\u00e9e par ses commandes texte (SETPORT, GETPORT, GETADC) en TCP, port 50290. Aucun h\u00f4te n'est "
  "r\u00e9gl\u00e9 au d\u00e9part : la connexion ne se fait qu'une fois l'adresse de la carte saisie (192.168.0.90 en "
  "sortie d'usine). Chaque tour sert un des trois groupes ; \"Request Delay [ms]\" est le temps o\u00f9 les trois "
  "passent une fois. Les sorties modifi\u00e9es sont envoy\u00e9es une fois.</p>"};

// This has to be a macro: the compiler joins neighbouring string literals into one, which works
// with the expansion of a macro but not with a const char pointer. The paragraph thus lands
// directly behind the module's own text, within the same argument. The backslash has to be the
// last character of its line, or the definition breaks off there. As a macro it ignores the
// namespace around it and holds from here to the end of the source.
#define KEL_SNMP_DE                                                                                          \
  "<p>Die Module werden per SNMP Version 1 (UDP) abgefragt, einmal je \"Request Delay [x 100ms]\". Eine "      \
  "fallende Flanke an \"|SET\" schreibt die Relais, an \"|PR1\"/\"|PR2\" l\u00f6st einen Relaisimpuls aus; danach "  \
  "wird der Zustand neu gelesen. \"BSY\" ist High, solange eine Antwort aussteht. Bleibt die Antwort 10 s aus, "  \
  "zeigen die Lese-Pins \"no reply\" und 0. Es ist weder Host noch Community voreingestellt (ab Werk "            \
  "192.168.1.2); ohne Write Community wird nichts gesetzt.</p>"
// The wording follows Snmp.cpp and has to move with it. A delay of 5 means 500 ms, since TSNMPC
// multiplies RequestDelay by 100. The wait for a reply is governed by kReplyTimeoutMs, after which
// NoReply fills the read pins. Without a write community BuildRequest turns a clock edge into a
// plain read, and without a host SimStart opens no socket.
#define KEL_SNMP_EN                                                                                          \
  "<p>The modules are asked by SNMP version 1 (UDP), once per \"Request Delay [x 100ms]\". A falling edge at " \
  "\"|SET\" writes the relays, at \"|PR1\"/\"|PR2\" pulses a relay; the state is read back afterwards. \"BSY\" "   \
  "is high while a reply is awaited. When no reply comes within 10 s, the read pins show \"no reply\" and 0. "    \
  "Neither host nor community is preset (192.168.1.2 as the module leaves the factory); without a write "          \
  "community nothing is set.</p>"
#define KEL_SNMP_FR                                                                                          \
  "<p>Les modules sont interrog\u00e9s en SNMP version 1 (UDP), une fois par \"Request Delay [x 100ms]\". Un "     \
  "front descendant sur \"|SET\" \u00e9crit les relais, sur \"|PR1\"/\"|PR2\" donne une impulsion de relais ; l'\u00e9tat " \
  "est relu ensuite. \"BSY\" est haut tant qu'une r\u00e9ponse est attendue. Sans r\u00e9ponse en 10 s, les broches "  \
  "de lecture montrent \"no reply\" et 0. Ni h\u00f4te ni communaut\u00e9 ne sont pr\u00e9r\u00e9gl\u00e9s (192.168.1.2 en "  \
  "sortie d'usine) ; sans write community rien n'est mis.</p>"

// The key follows the class TCW100, not the model in the heading: that class is built from the
// table kTCW120B in Snmp.cpp. The counts match the table, whose seven read pins are two relays,
// two digital inputs, two analogue inputs and the temperature. The comma after the macro is what
// separates the languages; left out, two texts would join into one and the list would be one
// argument short.
const THelpTextRegistrar kTCW100{"TCW100",
  "<h2>Teracom TCW120B</h2><p>Zwei Relais RL1, RL2, zwei Digitaleing\u00e4nge, zwei Analogeing\u00e4nge und ein "
  "Temperaturf\u00fchler T.</p>" KEL_SNMP_DE,
  "<h2>Teracom TCW120B</h2><p>Two relays RL1, RL2, two digital inputs, two analogue inputs and a temperature "
  "sensor T.</p>" KEL_SNMP_EN,
  "<h2>Teracom TCW120B</h2><p>Deux relais RL1, RL2, deux entr\u00e9es digitales, deux entr\u00e9es analogiques et "
  "une sonde de temp\u00e9rature T.</p>" KEL_SNMP_FR};

// The counts follow the table kTCW110 with its four read pins: relay, digital input, analogue
// input and temperature. A macro on a line of its own still joins the literal before it, since
// line breaks between literals do not count. Heading and first paragraph are the module's own, so
// a change in the SNMP behaviour goes into the three macros and reaches both modules.
const THelpTextRegistrar kTCW110{"TCW110",
  "<h2>Teracom TCW110</h2><p>Ein Relais, ein Digitaleingang, ein Analogeingang und ein Temperaturf\u00fchler "
  "T.</p>" KEL_SNMP_DE,
  "<h2>Teracom TCW110</h2><p>One relay, one digital input, one analogue input and a temperature sensor T.</p>"
  KEL_SNMP_EN,
  "<h2>Teracom TCW110</h2><p>Un relais, une entr\u00e9e digitale, une entr\u00e9e analogique et une sonde de "
  "temp\u00e9rature T.</p>" KEL_SNMP_FR};

const THelpTextRegistrar kTTCP{"TTCP",
  "<h2>TCP-Wertverbindung</h2><p>Verbindet eine Schaltung mit einer Schaltung in einer anderen Instanz des "
  "Programms, auf demselben oder einem anderen Rechner. Jede Schnittstelle ist Client oder Server (Zeile \"Typ\") "
  "und bedient einen Kanal (0..255) eines TCP-Ports. Solange \"EN\" High ist, sendet sie den Wert an \"TX\" bei "
  "jeder \u00c4nderung; \"RX\" zeigt den zuletzt auf dem Kanal empfangenen Wert, auch bei \"EN\" Low. Ein Kanal "
  "tr\u00e4gt einen Analogwert oder ein 16-Bit-Wort (\"Signal\" Digital: TX0..TX15 und RX0..RX15). \"CN\" ist "
  "High, solange eine Verbindung besteht. Ein Client sendet nach dem Verbinden seinen Wert und fragt den Wert "
  "seines Kanals beim Server ab; ohne Verbindung versucht er es einmal je Minute neu. Ein Server lauscht nur auf "
  "127.0.0.1, au\u00dfer \"Settings/Devices.ini\" nennt unter [TCP] eine andere <code>ServerAddress</code>; "
  "<code>AllowedPeers</code> begrenzt, wer sich verbinden darf; h\u00f6chstens 32 Gegenstellen. "
  "Die Adresse 127.0.0.1 ist nicht privat: jedes Benutzerkonto dieses Rechners kann sich mit einem solchen Server "
  "verbinden, und <code>AllowedPeers</code> unterscheidet lokale Konten nicht (alle kommen von 127.0.0.1). Als "
  "Server nur auf Rechnern nutzen, deren andere Konten Sie kennen.</p>",
  "<h2>TCP value link</h2><p>Connects a circuit to a circuit running in another instance of the program, on "
  "the same or another computer. Each interface is a client or a server (row \"Type\") and serves one channel "
  "(0..255) of a TCP port. While \"EN\" is high it sends the value at \"TX\" whenever it changes; \"RX\" shows the "
  "value last received on the channel, also while \"EN\" is low. A channel carries one analog value or one 16-bit "
  "word (\"Signal\" digital: TX0..TX15 and RX0..RX15). \"CN\" is high while a connection stands. After connecting, "
  "a client sends its value and asks the server for the value of its channel; without a connection it tries again "
  "once a minute. A server listens on 127.0.0.1 only, unless \"Settings/Devices.ini\" names another "
  "<code>ServerAddress</code> under [TCP]; <code>AllowedPeers</code> limits who may connect; at most 32 peers. "
  "The address 127.0.0.1 is not private: every account on this computer can connect to such a server, and "
  "<code>AllowedPeers</code> cannot tell local accounts apart (they all come from 127.0.0.1). Use a server only on "
  "computers whose other accounts you trust.</p>",
  "<h2>Liaison de valeurs TCP</h2><p>Relie un circuit \u00e0 un circuit d'une autre instance du programme, sur "
  "le m\u00eame ordinateur ou un autre. Chaque interface est client ou serveur (ligne \"Type\") et sert un canal "
  "(0..255) d'un port TCP. Tant que \"EN\" est haut, elle envoie la valeur de \"TX\" \u00e0 chaque changement ; "
  "\"RX\" montre la derni\u00e8re valeur re\u00e7ue sur le canal, m\u00eame si \"EN\" est bas. Un canal porte une valeur "
  "analogique ou un mot de 16 bits (\"Signal\" num\u00e9rique : TX0..TX15 et RX0..RX15). \"CN\" est haut tant "
  "qu'une connexion existe. Apr\u00e8s la connexion, un client envoie sa valeur et demande au serveur la valeur de "
  "son canal ; sans connexion il r\u00e9essaie une fois par minute. Un serveur n'\u00e9coute que sur 127.0.0.1, sauf si "
  "\"Settings/Devices.ini\" nomme une autre <code>ServerAddress</code> sous [TCP] ; <code>AllowedPeers</code> "
  "limite qui peut se connecter ; au plus 32 correspondants. "
  "L'adresse 127.0.0.1 n'est pas priv\u00e9e : tout compte de cet ordinateur peut se connecter \u00e0 un tel serveur, "
  "et <code>AllowedPeers</code> ne distingue pas les comptes locaux (tous viennent de 127.0.0.1). N'utilisez un "
  "serveur que sur des ordinateurs dont vous connaissez les autres comptes.</p>"};

}  // namespace
