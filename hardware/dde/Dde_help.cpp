// What the DDE components are for, in three languages.
#include "core/HelpText.h"

namespace {

// Registers the help pages of the three DDE components, each under its class name with the German,
// English and French text in that order. It holds only data: the registrars are built during
// static initialisation, and nothing here is called later. The macros carry the closing passage
// that all three pages share, one per language, and are joined to the page by literal
// concatenation. Each macro starts with a space and ends with the closing paragraph tag, so a page
// must leave its last paragraph open in front of it.
#define KEL_DDE_DE                                                                                                   \
  " Die Verbindung l\u00e4uft \u00fcber eine lokale Verbindung des Programms selbst (Sockets im Ordner [Link] "      \
  "<code>Folder</code> von \"Settings/Devices.ini\", sonst unter $XDG_RUNTIME_DIR); sie verbindet nur Instanzen "    \
  "dieses Programms desselben Benutzers. DDE mit anderen Programmen ist nicht m\u00f6glich.</p>"
// Says the same as the German and French passages; a change to the link's folder or reach has to
// be made in all three, as nothing ties them together.
#define KEL_DDE_EN                                                                                                   \
  " The link runs over a local link of the program's own (sockets in the folder [Link] <code>Folder</code> of "     \
  "\"Settings/Devices.ini\", else under $XDG_RUNTIME_DIR); it links only instances of this program of the same "    \
  "user. DDE with other programs is not possible.</p>"
// A u escape takes exactly four hex digits, so a following letter such as the e in "réessaie"
// stays a letter. An x escape, as the captions in Dde.cpp use, would run on into it.
#define KEL_DDE_FR                                                                                                   \
  " La liaison passe par une liaison locale propre au programme (sockets dans le dossier [Link] <code>Folder</code> " \
  "de \"Settings/Devices.ini\", sinon sous $XDG_RUNTIME_DIR) ; elle ne relie que des instances de ce programme du "  \
  "m\u00eame utilisateur. Le DDE avec d'autres programmes n'est pas possible.</p>"

// The 3 seconds repeat kRetryMs in Dde.cpp and the sample item name follows
// TBT_DDE_Server::ItemName. Both are typed by hand here, so a change there has to be carried into
// all three languages.
const THelpTextRegistrar kClient{"TBT_DDE_Client",
  "<h2>DDE Client</h2><p>Zeigt am Ausgang \"$\" den aktuellen Text eines Objekts (Item) eines Servers und "
  "Themas. Server ist der Programmname der anderen Instanz (z. B. \"kelvanto40\"), Thema \"DDE\", Objekt ein Name "
  "wie MAIN_DDES1_S0. Alle Clients mit gleichem Server und Thema teilen eine Verbindung. Ein gleicher Text wird "
  "nicht erneut ausgegeben. Schlie\u00dft der Server, bleibt der letzte Text stehen, und der Client versucht es "
  "alle 3 Sekunden erneut." KEL_DDE_DE,
  "<h2>DDE client</h2><p>Shows at output \"$\" the current text of one item of a server and topic. The server "
  "is the other instance's program name (e.g. \"kelvanto40\"), the topic \"DDE\", the item a name such as "
  "MAIN_DDES1_S0. All clients with the same server and topic share one conversation. The same text is not put out "
  "again. When the server closes, the last text stays and the client tries again every 3 seconds." KEL_DDE_EN,
  "<h2>Client DDE</h2><p>Montre sur la sortie \"$\" le texte actuel d'un objet (item) d'un serveur et d'un "
  "sujet. Le serveur est le nom du programme de l'autre instance (p. ex. \"kelvanto40\"), le sujet \"DDE\", "
  "l'objet un nom comme MAIN_DDES1_S0. Tous les clients de m\u00eame serveur et sujet partagent une conversation. "
  "Un texte identique n'est pas ressorti. Si le serveur ferme, le dernier texte reste et le client r\u00e9essaie "
  "toutes les 3 secondes." KEL_DDE_FR};

// The falling edge is what TBT_DDE_Client_Poke::Calculate acts on: it pokes when the clock input
// changes to false. The character limit describes the cut made there with llink::kMaxPoke and does
// not follow that constant by itself.
const THelpTextRegistrar kPoke{"TBT_DDE_Client_Poke",
  "<h2>DDE Client (Poke)</h2><p>Wie der DDE Client; zus\u00e4tzlich schreibt eine fallende Flanke an \"|CLK\" den "
  "Text am Eingang \"$\" (h\u00f6chstens 1000 Zeichen) in das Objekt. Die Objekte der DDE-Server-Bausteine dieses "
  "Programms nehmen kein Poke an; ein abgelehntes Poke wird nicht gemeldet." KEL_DDE_DE,
  "<h2>DDE client (poke)</h2><p>Like the DDE client; in addition a falling edge at \"|CLK\" writes the text at "
  "input \"$\" (at most 1000 characters) into the item. The items of this program's DDE server components accept "
  "no poke; a refused poke is not reported." KEL_DDE_EN,
  "<h2>Client DDE (poke)</h2><p>Comme le client DDE ; en plus, un front descendant sur \"|CLK\" \u00e9crit le texte "
  "de l'entr\u00e9e \"$\" (au plus 1000 caract\u00e8res) dans l'objet. Les objets des composants serveur DDE de ce "
  "programme n'acceptent aucun poke ; un poke refus\u00e9 n'est pas signal\u00e9." KEL_DDE_FR};

// The ranges come from kMaxInputs in Dde.cpp: 16 inputs numbered from 0 end at S15, so a limit of
// 20 would need "S0..S19" and "1 to 20" in each language. The one item per millisecond holds for
// all server components together, because they share one time stamp; more components or inputs
// therefore make each single item refresh less often.
const THelpTextRegistrar kServer{"TBT_DDE_Server",
  "<h2>DDE Server</h2><p>Ver\u00f6ffentlicht die Texte seiner Eing\u00e4nge S0..S15 (1 bis 16, Dialog "
  "\"Eing\u00e4nge\") als Objekte des Themas \"DDE\" unter dem Programmnamen. Name eines Objekts: Name der Platine, "
  "\"_\", Pr\u00e4fix und Nummer des Bausteins, \"_S\" und Eingangsnummer, z. B. MAIN_DDES1_S0; in einem Makro "
  "tr\u00e4gt die Platine den Namen der \u00e4u\u00dferen Platine mit Pr\u00e4fix und Nummer des Makros. Je Millisekunde "
  "wird h\u00f6chstens ein Objekt aufgefrischt, die Server-Bausteine abwechselnd; ein unver\u00e4nderter Text wird "
  "nicht erneut gesendet." KEL_DDE_DE,
  "<h2>DDE server</h2><p>Publishes the texts of its inputs S0..S15 (1 to 16, dialog \"Inputs\") as items of the "
  "topic \"DDE\" under the program's name. An item's name: the board's name, \"_\", the component's prefix and "
  "number, \"_S\" and the input's number, e.g. MAIN_DDES1_S0; inside a macro the board carries the outer board's "
  "name with the macro's prefix and number. At most one item is refreshed per millisecond, the server components "
  "taking turns; an unchanged text is not sent again." KEL_DDE_EN,
  "<h2>Serveur DDE</h2><p>Publie les textes de ses entr\u00e9es S0..S15 (1 \u00e0 16, dialogue \"Entr\u00e9es\") comme "
  "objets du sujet \"DDE\" sous le nom du programme. Nom d'un objet : nom du circuit, \"_\", pr\u00e9fixe et "
  "num\u00e9ro du composant, \"_S\" et num\u00e9ro de l'entr\u00e9e, p. ex. MAIN_DDES1_S0 ; dans une macro, le circuit porte "
  "le nom du circuit ext\u00e9rieur avec le pr\u00e9fixe et le num\u00e9ro de la macro. Au plus un objet est "
  "rafra\u00eechi par milliseconde, les composants serveur \u00e0 tour de r\u00f4le ; un texte inchang\u00e9 n'est pas "
  "renvoy\u00e9." KEL_DDE_FR};

}  // namespace
