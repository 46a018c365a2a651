// Help texts of the string hold, buffer, multiplexer, information, splitter, formatter and display.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Assembles the help pages for the string components, each in German, English and French. Text
// fills the fields the pages have in common, the Doc functions add settings or stored values where
// a component has them, and each TDocPage constant ties the result to a class name. The constants
// are built during static initialisation and are not used by name afterwards. A T3 is filled in
// the order German, English, French, and the flag in a pin row is true for an input and false for
// an output.
Doc Text(T3 intro, std::vector<PinDoc> pins, T3 howto, const char* example = nullptr) {
  Doc d;
  d.intro = std::move(intro);
  d.pins = std::move(pins);
  // Set here for all pages, so the same note also appears where a pin carries a number or a logic
  // level, such as V of $Format or EN of $Multiplexer.
  d.pinsNote = StringPinsNote();
  // The pages of $Hold, $Buffer and $Multiplexer state in their own pin texts which level or edge
  // acts, so those words have to follow the Calculate methods.
  d.levels = false;
  d.howto = std::move(howto);
  // Stays null when the caller names no example project, as for $Buffer and $Multiplexer.
  d.example = example;
  return d;
}

// The rows follow NameInputs and then NameOutputs of TBTStrHold. Input and output are both called
// "$", so the flag alone tells them apart. The wording mirrors Calculate: with "A" on the input
// and /Hld high the output is "A"; if /Hld goes low and the input then changes to "B", the output
// stays "A" until /Hld is high again.
Doc HoldDoc() {
  Doc d = Text({"$Hold hält einen Text fest: solange /Hld High ist, folgt der Ausgang dem Eingang; wird /Hld Low, bleibt "
                "der letzte Text stehen.",
                "$Hold holds a text: while /Hld is high the output follows the input; when /Hld goes low the last "
                "text stays.",
                "$Hold fige un texte : tant que /Hld est haute, la sortie suit l'entrée ; quand /Hld passe à l'état "
                "bas, le dernier texte reste."},
               {{"$", true, {"der Text.", "the text.", "le texte."}},
                {"/Hld", true, {"Halten, wirkt solange Low; offen wird durchgereicht.", "hold, acts while low; open, "
                                                                                       "the text passes through.",
                                "maintien, agit tant qu'elle est basse ; ouverte, le texte passe."}},
                {"$", false, {"der gehaltene Text.", "the held text.", "le texte maintenu."}}},
               {"Zum Beispiel den Text einer Eingabe festhalten, während eine Taste gedrückt ist.",
                "For example to keep the text of an entry while a key is pressed.",
                "Par exemple pour garder le texte d'une saisie pendant qu'une touche est enfoncée."},
               "Zeichenketten.prj");
  // The key named here is the one SaveDefaultSet and LoadDefaultSet use. It is typed into each of
  // the three texts, so renaming it means changing both methods and all three languages.
  d.values = {"Der gehaltene Text wird gespeichert (Schlüssel „Hold“) und beim nächsten Start wieder ausgegeben.",
              "The held text is kept (key \"Hold\") and put out again at the next start.",
              "Le texte maintenu est conservé (clé « Hold ») et restitué au démarrage suivant."};
  return d;
}
// The first argument repeats the class name given to KEL_REGISTER_CLASS as a plain string. The
// compiler does not compare the two, so a renamed class needs its page changed by hand; the same
// holds for the other pages below.
const TDocPage kHold("TBTStrHold", HoldDoc());

// Describes the queue as TBTStrBuffer::Calculate runs it. With "hello" stored, a read with N = 2
// puts "he" on $Data and leaves "llo"; a read with N = 9 then takes "llo" and leaves the buffer
// empty. A read with N = 0 takes nothing out, but it does replace $Data with an empty text.
Doc BufferDoc() {
  // The remark on an edge input that is high in the first step comes from SimStart setting LastW
  // and LastR to false: the first high step merely records the level, and the action follows when
  // the input falls. A character here is one byte of the std::string, which matters for N if a
  // text holds multi-byte characters.
  Doc d = Text({"$Buffer ist ein Zeichenpuffer (Warteschlange): jede fallende Flanke an |W hängt den Text am Eingang an, "
                "jede fallende Flanke an |R nimmt die ersten N Zeichen heraus und gibt sie an $Data aus.",
                "$Buffer is a character queue: every falling edge on |W appends the text on the input, every falling "
                "edge on |R takes the first N characters out and puts them on $Data.",
                "$Buffer est une file de caractères : chaque front descendant sur |W ajoute le texte présent en "
                "entrée, chaque front descendant sur |R retire les N premiers caractères et les délivre sur $Data."},
               {{"$", true, {"der anzuhängende Text.", "the text to append.", "le texte à ajouter."}},
                {"|W", true, {"Schreiben bei High nach Low.", "write on high to low.", "écriture au passage haut vers bas."}},
                {"|R", true, {"Lesen bei High nach Low.", "read on high to low.", "lecture au passage haut vers bas."}},
                {"/CLR", true, {"Löschen, wirkt solange Low: Puffer und Ausgänge leer.", "clear, acts while low: buffer "
                                                                                      "and outputs empty.",
                                "effacement, agit tant qu'elle est basse : tampon et sorties vides."}},
                {"N", true, {"wie viele Zeichen ein Lesen holt (0: keine; mehr als vorhanden: alle).",
                             "how many characters a read takes (0: none; more than there are: all).",
                             "nombre de caractères pris par une lecture (0 : aucun ; plus qu'il n'y en a : tous)."}},
                {"$Buf", false, {"der aktuelle Pufferinhalt.", "the current buffer contents.", "le contenu actuel du tampon."}},
                {"$Data", false, {"die zuletzt gelesenen Zeichen.", "the characters last read.",
                                  "les derniers caractères lus."}}},
               {"Zum Zerlegen eines Datenstroms, etwa von einer seriellen Schnittstelle, in Stücke fester Länge. Ein "
                "Flankeneingang, der im ersten Schritt High ist (auch offen), wirkt erst bei seiner nächsten fallenden "
                "Flanke.",
                "To cut a data stream, e.g. from a serial port, into pieces of fixed length. An edge input that is high "
                "in the first step (also when open) acts only at its next falling edge.",
                "Pour découper un flux de données, p. ex. d'une interface série, en morceaux de longueur fixe. Une "
                "entrée sur front haute au premier pas (ouverte aussi) n'agit qu'à son front descendant suivant."});
  // Both texts are stored under separate keys, and the names must match those in SaveDefaultSet
  // and LoadDefaultSet. LastW and LastR are not stored, so the page promises nothing about edges.
  d.values = {"Puffer und gelesene Daten werden gespeichert (Schlüssel „Buffer“, „Data“) und beim nächsten Start "
              "wieder ausgegeben.",
              "Buffer and data read are kept (keys \"Buffer\", \"Data\") and put out again at the next start.",
              "Le tampon et les données lues sont conservés (clés « Buffer », « Data ») et restitués au démarrage "
              "suivant."};
  return d;
}
const TDocPage kBuffer("TBTStrBuffer", BufferDoc());

// The number of pins depends on the chosen size, so one row stands for all select inputs and one
// for all texts. With 8 channels the component has EN, S0 to S2 and $0 to $7, twelve inputs in
// all; S3 exists with 16 channels alone.
Doc MuxDoc() {
  // The weights 1, 2, 4 and 8 are those added up in TBTStrMux::Calculate. With 16 channels and S0
  // and S3 high the number is 9, so the text on $9 is passed on. The row name for the texts
  // contains inline HTML, so it is not a literal pin name.
  Doc d = Text({"$Multiplexer schaltet einen von 2, 4, 8 oder 16 Texten auf den Ausgang durch; welchen, bestimmen die "
                "Auswahleingänge. Bei EN Low ist der Ausgang leer.",
                "$Multiplexer passes one of 2, 4, 8 or 16 texts to its output; the select inputs decide which. With EN "
                "low the output is empty.",
                "$Multiplexer transmet l'un de 2, 4, 8 ou 16 textes vers sa sortie ; les entrées de sélection décident "
                "lequel. Avec EN basse, la sortie est vide."},
               {{"EN", true, {"Freigabe, High aktiv (offen: frei).", "enable, active high (open: enabled).",
                              "validation, active à l'état haut (ouverte : validé)."}},
                {"S0 … S3", true,
                 {"die Kanalnummer, S0 zählt 1, S1 2, S2 4, S3 8; es gibt nur so viele, wie die Kanalzahl braucht.",
                  "the channel number, S0 counts 1, S1 2, S2 4, S3 8; there are only as many as the channel count "
                  "needs.",
                  "le numéro du canal, S0 vaut 1, S1 2, S2 4, S3 8 ; il n'y en a qu'autant que le nombre de canaux "
                  "l'exige."}},
                {"$0 … $<i>k</i>-1", true, {"die Texte der Kanäle.", "the channels' texts.", "les textes des canaux."}},
                {"$", false, {"der gewählte Text.", "the selected text.", "le texte choisi."}}},
               {"Zum Beispiel Meldungstexte je nach Zustand einer Anlage auswählen.",
                "For example to choose message texts by the state of a plant.",
                "Par exemple pour choisir des textes de message selon l'état d'une installation."});
  // The 8 given for a new component comes from SetSize(2) in the constructor, and the four sizes
  // match kMuxInputs; a change there has to be repeated in each language. Unlike the pages for
  // $Part and $Format, this one leaves options alone: the dialog of the multiplexer has the
  // channel row and none of the rows under Optionen.
  d.settings = {"<li><b>Kanäle</b>: 2, 4, 8 (neu) oder 16; eine Änderung legt die Eingänge neu an.</li>",
                "<li><b>Channels</b>: 2, 4, 8 (when new) or 16; a change creates the inputs anew.</li>",
                "<li><b>Canaux</b> : 2, 4, 8 (à la création) ou 16 ; un changement recrée les entrées.</li>"};
  return d;
}
const TDocPage kMux("TBTStrMux", MuxDoc());

// Both rows are outputs; the page lists no input. The name of the fact and its value are described
// separately because they leave on different pins.
Doc InfoDoc() {
  // The item names with their SYS, KV and CPU prefixes are the same in all three languages and are
  // not to be translated, since a reader looks for them in the list as written. The surrounding
  // explanation is translated.
  Doc d = Text({"$Info gibt eine gewählte Information über den Rechner, das laufende Programm oder die Prozessorlast als "
                "Text aus: ihren Namen an $N und ihren aktuellen Wert an $I. Die Werte werden in jedem Schritt neu "
                "gelesen, die Prozessorlast höchstens einmal pro Sekunde.",
                "$Info puts out one chosen fact about the computer, the running program or the processor load as "
                "text: its name on $N and its current value on $I. The values are read in every step, the processor "
                "load at most once a second.",
                "$Info délivre sous forme de texte une information choisie sur l'ordinateur, le programme en cours ou "
                "la charge du processeur : son nom sur $N et sa valeur actuelle sur $I. Les valeurs sont relues à "
                "chaque pas, la charge du processeur au plus une fois par seconde."},
               {{"$N", false, {"der Name der Information.", "the name of the fact.", "le nom de l'information."}},
                {"$I", false, {"ihr Wert als Text (Wahrheitswerte als True/False).", "its value as text (truth values "
                                                                                    "as True/False).",
                               "sa valeur sous forme de texte (booléens en True/False)."}}},
               {"Einträge mit „SYS -“ beschreiben Rechner und Betriebssystem, „KV -“ das Programm (z. B. KV - SimFreq: "
                "die gemessene Schrittrate, KV - ActiveFrontPanel: die angezeigte Frontplattenseite ab 1), „CPU -“ die "
                "Last in Prozent (-1 für einen Prozessor, den es nicht gibt).",
                "Items beginning with \"SYS -\" describe the computer and operating system, \"KV -\" the program "
                "(e.g. KV - SimFreq: the measured step rate, KV - ActiveFrontPanel: the panel page shown, from 1), "
                "\"CPU -\" the load in percent (-1 for a processor that does not exist).",
                "Les entrées « SYS - » décrivent l'ordinateur et le système, « KV - » le programme (p. ex. KV - "
                "SimFreq : la cadence mesurée, KV - ActiveFrontPanel : la page du panneau de contrôle affichée, à partir de 1), "
                "« CPU - » la charge en pour cent (-1 pour un processeur absent)."},
               "Systemkomponenten.prj");
  // The number of entries is written out in each language and not computed, so a longer or shorter
  // list means editing all three strings.
  d.settings = {"<li><b>Info</b>: die Information aus einer Liste von 80 Einträgen; eine neue Wahl gilt ab dem nächsten "
                "Schritt, auch während eines Laufs.</li>",
                "<li><b>Info</b>: the fact, from a list of 80 items; a new choice applies from the next step, also "
                "during a run.</li>",
                "<li><b>Info</b> : l'information, dans une liste de 80 entrées ; un nouveau choix s'applique dès le pas "
                "suivant, même en cours d'exécution.</li>"};
  d.options = true;
  return d;
}
const TDocPage kInfo("TBTStrInfo", InfoDoc());

// The example with three parts leaves any further outputs empty: with four outputs "a;b;c" gives
// an empty $4. The rest "d;e;f" belongs to a longer text, "a;b;c;d;e;f", where the fourth output
// gets its own part and all that follows, separators included.
Doc PartsDoc() {
  // One row covers all outputs, as their number can be set. The names count from the first part,
  // while the pin indexes run the other way: with four outputs $1 is output 3 and $4 is output 0,
  // as NameOutputs assigns them.
  Doc d = Text({"$Part zerlegt einen Text an einem Trennzeichen in 2 bis 16 Teile: „a;b;c“ mit „;“ ergibt $1 = „a“, "
                "$2 = „b“, $3 = „c“. Gibt es mehr Teile als Ausgänge, trägt der letzte Ausgang den ganzen Rest "
                "(„d;e;f“); fehlende Teile sind leer.",
                "$Part cuts a text at a separator into 2 to 16 parts: \"a;b;c\" with \";\" gives $1 = \"a\", $2 = "
                "\"b\", $3 = \"c\". With more parts than outputs the last output carries the whole rest (\"d;e;f\"); "
                "missing parts are empty.",
                "$Part découpe un texte selon un séparateur en 2 à 16 parties : « a;b;c » avec « ; » donne $1 = "
                "« a », $2 = « b », $3 = « c ». S'il y a plus de parties que de sorties, la dernière sortie porte "
                "tout le reste (« d;e;f ») ; les parties manquantes sont vides."},
               {{"$", true, {"der zu zerlegende Text.", "the text to cut.", "le texte à découper."}},
                {"$1 … $<i>n</i>", false, {"die Teile.", "the parts.", "les parties."}}},
               {"Zum Auswerten von Datensätzen, z. B. einer CSV-Zeile aus einer Datei oder einer seriellen Meldung.",
                "To evaluate records, e.g. a CSV line from a file or a serial message.",
                "Pour exploiter des enregistrements, p. ex. une ligne CSV d'un fichier ou un message série."},
               "Zeichenketten.prj");
  // Each language is one string holding two list items, joined from adjacent literals. A comma
  // between the German items would make the second one the English text and shift the rest. The
  // sample entry has the form built in Eigenschaften, where code 59 is printed as hexadecimal 3B,
  // and the range 2 to 16 is also the one readFromStream accepts.
  d.settings = {"<li><b>Trennzeichen</b>: eines der 256 Zeichen, als Code und Zeichen gelistet (Vorgabe „$3B - ;“).</li>"
                "<li><b>Ausgänge</b>: 2 … 16 (nur außerhalb eines Laufs).</li>",
                "<li><b>Separator</b>: one of the 256 characters, listed by code and character (default \"$3B - "
                ";\").</li><li><b>Outputs</b>: 2 … 16 (only outside a run).</li>",
                "<li><b>Séparateur</b> : l'un des 256 caractères, listés par code et caractère (par défaut « $3B - "
                "; »).</li><li><b>Sorties</b> : 2 … 16 (seulement hors exécution).</li>"};
  // The dialog of $Part shows a name and a run-time switch under Optionen at design time; $Format
  // sets this flag too and has the same two rows.
  d.options = true;
  return d;
}
const TDocPage kParts("TBTStrParts", PartsDoc());

// Which number formats exist is decided by the Format member, to which TBTStrFormat::Calculate
// hands the value of input 0. The page therefore gives examples of formats and no full list.
Doc FormatDoc() {
  Doc d = Text({"$Format macht aus einem Zahlenwert einen Text nach einem einstellbaren Zahlenformat (Nachkommastellen, "
                "wissenschaftliche Schreibweise, Hexadezimal usw.).",
                "$Format turns a numeric value into text by a settable number format (decimals, scientific notation, "
                "hexadecimal and so on).",
                "$Format convertit une valeur numérique en texte selon un format réglable (décimales, notation "
                "scientifique, hexadécimal, etc.)."},
               {{"V", true, {"der Zahlenwert (offen: 0).", "the value (open: 0).", "la valeur (ouverte : 0)."}},
                {"$", false, {"der formatierte Text.", "the formatted text.", "le texte formaté."}}},
               {"Mit $Add lassen sich Einheit und Beschriftung anfügen, bevor der Text angezeigt wird.",
                "With $Add a unit and a caption can be added before the text is shown.",
                "Avec $Add, on peut ajouter une unité et un libellé avant d'afficher le texte."},
               "Zeichenketten.prj");
  // One entry is enough, because the dialog has a single row for the whole format and the details
  // are set in a further dialog opened from it.
  d.settings = {"<li><b>Format</b>: zeigt die Art des Zahlenformats; ein Klick öffnet den Formatdialog.</li>",
                "<li><b>Format</b>: shows the kind of number format; a click opens the format dialog.</li>",
                "<li><b>Format</b> : montre le type de format ; un clic ouvre la boîte de dialogue de format.</li>"};
  d.options = true;
  return d;
}
const TDocPage kFormat("TBTStrFormat", FormatDoc());

// Built in place without a Doc function, since nothing is added to what Text fills in: the
// component overrides neither Eigenschaften nor the methods that store values. The single pin row
// matches its one input, and there is no output to describe.
const TDocPage kDisplay("TBTStrDisplay",
                        Text({"$Display zeigt einen Text auf seinem Textanzeige-Element der Frontplatte. Das Element "
                              "wird beim Setzen des Bauteils auf der Frontplatte angelegt; es wird nur bei einer "
                              "Änderung des Textes neu beschrieben und behält nach dem Lauf den letzten Text.",
                              "$Display shows a text on its text display element of the front panel. The element is "
                              "created on the front panel when the component is placed; it is rewritten only when the "
                              "text changes and keeps the last text after the run.",
                              "$Afficheur montre un texte sur son élément d'affichage de texte du panneau de contrôle. "
                              "L'élément est créé sur le panneau de contrôle quand le composant est placé ; il n'est réécrit "
                              "que si le texte change et garde le dernier texte après l'exécution."},
                             {{"$", true, {"der anzuzeigende Text.", "the text to show.", "le texte à afficher."}}},
                             {"Aussehen (Schrift, Farben, Rahmen) über die Eigenschaften des Elements auf der "
                              "Frontplatte einstellen (Doppelklick auf das Element).",
                              "Set the look (font, colours, frame) in the element's properties on the front panel "
                              "(double-click the element).",
                              "Régler l'aspect (police, couleurs, cadre) dans les propriétés de l'élément sur le panneau de "
                              "contrôle (double-clic sur l'élément)."},
                             "Zeichenketten.prj"));

}  // namespace
