// Help texts of the string operation components.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Builds the help pages of the string blocks in German, English and French as constants set up at
// program start. Op fills a Doc from an introduction, a pin list and an optional example project,
// and adds the parts these pages share; PlusDoc and ConstDoc then add settings. Each page is tied
// to its block by the class name string, which must match the registered class. Shared texts stand
// above the pages because constants in one source file are initialized from top to bottom, and a
// page copying a later one would find it not yet built.
const T3 kChainHowTo{"Textbausteine werden wie andere Bauteile verdrahtet; das Ergebnis lässt sich z. B. mit $Display "
                     "auf der Frontplatte zeigen oder an weitere Textbausteine geben. Alle rechnen in jedem "
                     "Simulationsschritt neu.",
                     "Text components are wired like any other; show the result on the front panel with $Display, for "
                     "example, or pass it to further text components. All compute anew in every simulation step.",
                     "Les composants texte se câblent comme les autres ; afficher le résultat sur le panneau de contrôle avec "
                     "$Display, par exemple, ou le transmettre à d'autres composants texte. Tous recalculent à chaque "
                     "pas de simulation."};

// The flag after the name is true for an input and false for an output. This entry and the next
// serve the pages whose main pin is plainly "$"; blocks with other pin names, such as "$M" or
// "$CHR", describe their own.
const PinDoc kTextIn{"$", true, {"der Ausgangstext.", "the source text.", "le texte de départ."}};
const PinDoc kTextOut{"$", false, {"das Ergebnis.", "the result.", "le résultat."}};

// Takes the introduction and the pins by value and moves them into the Doc, so callers can pass
// temporaries without a second copy. The result is returned by value, which lets PlusDoc and
// ConstDoc add to it before a page is made from it. Without a third argument the example stays
// null. A change to the fixed parts here reaches all pages of the string blocks.
Doc Op(T3 intro, std::vector<PinDoc> pins, const char* example = nullptr) {
  Doc d;
  d.intro = std::move(intro);
  d.pins = std::move(pins);
  d.pinsNote = StringPinsNote();
  d.levels = false;
  d.howto = kChainHowTo;
  d.example = example;
  return d;
}

// Positions count from 1. In the example, P = 2 and N = 3 cover positions 2 to 4, "BCD", so "A"
// and "EF" remain. The P = 0 case is decided in TBTStrDelete::Calculate itself, while a position
// or length beyond the end is left to strings::Delete; a change in either place must be carried
// into all three languages.
const TDocPage kDelete("TBTStrDelete",
                       Op({"$Delete löscht N Zeichen ab der Stelle P aus einem Text: „ABCDEF“ mit P = 2 und N = 3 ergibt "
                           "„AEF“. P = 0 oder eine Stelle hinter dem Ende lässt den Text unverändert; reicht N über das "
                           "Ende, wird bis zum Ende gelöscht.",
                           "$Delete removes N characters from position P of a text: \"ABCDEF\" with P = 2 and N = 3 "
                           "gives \"AEF\". P = 0 or a position beyond the end leaves the text unchanged; when N reaches "
                           "past the end, everything up to the end is removed.",
                           "$Delete supprime N caractères à partir de la position P d'un texte : « ABCDEF » avec P = 2 "
                           "et N = 3 donne « AEF ». P = 0 ou une position au-delà de la fin laisse le texte inchangé ; "
                           "si N dépasse la fin, tout est supprimé jusqu'à la fin."},
                          {kTextIn,
                           {"P", true, {"die erste zu löschende Stelle.", "the first position to delete.",
                                        "la première position à supprimer."}},
                           {"N", true, {"die Zahl der Zeichen.", "the number of characters.", "le nombre de caractères."}},
                           kTextOut}));

// An index of 0 yields an empty text here, whereas $Copy and $Insert treat position 0 as 1. The
// difference is part of the documented behaviour, so the wording can't be shared between these
// pages. The pin name "[i]" is spelled as in NameInputs, which lets a reader match the table with
// the symbol.
const TDocPage kIndex("TBTStrIndex",
                      Op({"$Index liefert das eine Zeichen an der Stelle i eines Textes: bei „ABC“ ergibt i = 1 „A“ und "
                          "i = 3 „C“; i = 0 oder eine Stelle hinter dem Ende ergibt einen leeren Text.",
                          "$Index gives the single character at position i of a text: for \"ABC\", i = 1 gives \"A\" "
                          "and i = 3 gives \"C\"; i = 0 or a position beyond the end gives an empty text.",
                          "$Index donne le caractère situé à la position i d'un texte : pour « ABC », i = 1 donne « A » "
                          "et i = 3 donne « C » ; i = 0 ou une position au-delà de la fin donne un texte vide."},
                         {kTextIn,
                          {"[i]", true, {"die Stelle.", "the position.", "la position."}},
                          {"$Chr", false, {"das Zeichen.", "the character.", "le caractère."}}}));

// Only the 26 unaccented letters change: "é1b" with U/L high becomes "é1B". The open-pin rule is
// stated because a block with just the text wired is common, and it then gives capitals. The last
// argument names the example project; pages without one leave it out.
const TDocPage kUpper("TBTStrUpper",
                      Op({"$Upper wandelt die Buchstaben a … z eines Textes in Großbuchstaben (U/L High) oder A … Z in "
                          "Kleinbuchstaben (U/L Low). Umlaute und andere Zeichen bleiben, wie sie sind.",
                          "$Upper turns the letters a … z of a text into capitals (U/L high) or A … Z into small "
                          "letters (U/L low). Accented letters and other characters stay as they are.",
                          "$Upper convertit les lettres a … z d'un texte en majuscules (U/L haute) ou A … Z en "
                          "minuscules (U/L basse). Les lettres accentuées et les autres caractères restent tels "
                          "quels."},
                         {kTextIn,
                          {"U/L", true, {"High: groß, Low: klein; offen: groß.", "high: capitals, low: small letters; "
                                                                                 "open: capitals.",
                                         "haute : majuscules, basse : minuscules ; ouverte : majuscules."}},
                          kTextOut},
                         "Zeichenketten.prj"));

// The limit of code 32 covers the blank itself as well as tab (9), line feed (10) and carriage
// return (13). Blanks inside the text stay, so " a b " with both inputs high becomes "a b", and
// with only L high it keeps its last blank. Both inputs low leave the text as it is.
const TDocPage kTrim("TBTStrTrim",
                     Op({"$Trim entfernt Leerzeichen und Steuerzeichen (Code bis 32) am Anfang (L High) und/oder am Ende "
                         "(R High) eines Textes.",
                         "$Trim removes blanks and control characters (code up to 32) at the beginning (L high) and/or "
                         "the end (R high) of a text.",
                         "$Trim supprime les espaces et caractères de contrôle (code jusqu'à 32) au début (L haute) "
                         "et/ou à la fin (R haute) d'un texte."},
                        {kTextIn,
                         {"L", true, {"High: links kürzen (offen: ja).", "high: trim the left (open: yes).",
                                      "haute : nettoyer à gauche (ouverte : oui)."}},
                         {"R", true, {"High: rechts kürzen (offen: ja).", "high: trim the right (open: yes).",
                                      "haute : nettoyer à droite (ouverte : oui)."}},
                         kTextOut}));

// "BC" stands at positions 2 and 4 of "ABCBC", and the first one counts. As positions begin at 1,
// the result 0 is free to mean that nothing was found. The pin order matters: the text searched is
// input 0 and the text looked for is input 1, the order in which Calculate passes them on.
const TDocPage kPos("TBTStrPos",
                    Op({"$Position sucht einen Text $S in einem Text $M und gibt die Stelle des ersten Vorkommens aus "
                        "(Groß-/Kleinschreibung zählt): „BC“ in „ABCBC“ ergibt 2. Kommt $S nicht vor oder ist es leer, "
                        "ist das Ergebnis 0.",
                        "$Position looks for a text $S in a text $M and gives the position of the first occurrence "
                        "(case matters): \"BC\" in \"ABCBC\" gives 2. When $S does not occur or is empty, the result "
                        "is 0.",
                        "$Position cherche un texte $S dans un texte $M et donne la position de la première "
                        "occurrence (la casse compte) : « BC » dans « ABCBC » donne 2. Si $S n'apparaît pas ou est "
                        "vide, le résultat est 0."},
                       {{"$M", true, {"der durchsuchte Text.", "the text searched.", "le texte parcouru."}},
                        {"$S", true, {"der gesuchte Text.", "the text looked for.", "le texte cherché."}},
                        {"Pos", false, {"die Stelle als Zahl.", "the position as a number.", "la position, en nombre."}}}));

// The number on the output is the size of the string in bytes, which is the number of characters
// in a single-byte code page. An empty text gives 0, and blanks at either end are counted, so
// $Trim in front of this block can change the result.
const TDocPage kLength("TBTStrLength",
                       Op({"$Length gibt die Zahl der Zeichen eines Textes als Zahl aus.",
                           "$Length gives the number of characters of a text as a number.",
                           "$Length donne le nombre de caractères d'un texte sous forme de nombre."},
                          {kTextIn, {"L", false, {"die Länge.", "the length.", "la longueur."}}}, "Zeichenketten.prj"));

// Pos says where the first inserted character ends up, not which character it follows: "xy" into
// "ABC" at Pos = 2 gives "AxyBC". Position 4 is one past the last character and therefore appends,
// and larger values do the same instead of padding the gap.
const TDocPage kInsert("TBTStrInsert",
                       Op({"$Insert fügt den Text $Ins so in einen Text ein, dass sein erstes Zeichen an der Stelle Pos "
                           "steht: „xy“ in „ABC“ bei Pos = 1 ergibt „xyABC“, bei Pos = 4 (oder mehr) „ABCxy“. Pos = 0 "
                           "gilt als 1.",
                           "$Insert puts the text $Ins into a text so that its first character stands at position Pos: "
                           "\"xy\" into \"ABC\" at Pos = 1 gives \"xyABC\", at Pos = 4 (or more) \"ABCxy\". Pos = 0 "
                           "counts as 1.",
                           "$Insert insère le texte $Ins dans un texte de sorte que son premier caractère soit à la "
                           "position Pos : « xy » dans « ABC » à Pos = 1 donne « xyABC », à Pos = 4 (ou plus) "
                           "« ABCxy ». Pos = 0 compte comme 1."},
                          {kTextIn,
                           {"$Ins", true, {"der einzufügende Text.", "the text to insert.", "le texte à insérer."}},
                           {"Pos", true, {"die Einfügestelle.", "the position.", "la position d'insertion."}},
                           kTextOut}));

// The 233 for "é" depends on the cast to unsigned char in TBTStrASCII::Calculate; a signed value
// would be negative and break the promised range of 0 to 255. A result of 0 doesn't prove that the
// text is empty, since a first character with code 0 gives it too.
const TDocPage kAscii("TBTStrASCII",
                      Op({"$ASCII gibt den Zeichencode (0 … 255) des ersten Zeichens eines Textes aus, 0 bei leerem Text; "
                          "„é“ ergibt 233 (Windows-1252).",
                          "$ASCII gives the character code (0 … 255) of the first character of a text, 0 for an empty "
                          "text; \"é\" gives 233 (Windows-1252).",
                          "$ASCII donne le code (0 … 255) du premier caractère d'un texte, 0 pour un texte vide ; « é » "
                          "donne 233 (Windows-1252)."},
                         {{"$CHR", true, {"der Text.", "the text.", "le texte."}},
                          {"ASC", false, {"der Code als Zahl.", "the code as a number.", "le code, en nombre."}}}));

// 321 minus 256 is 65, which is what the mask with 0xFF in TBTStrChr::Calculate leaves over. The
// output always holds one character, so code 0 or 256 gives a text of length 1 and not an empty
// one. For codes 0 to 255 this block and $ASCII undo each other.
const TDocPage kChr("TBTStrChr",
                    Op({"$Character macht aus einem Zeichencode einen Text aus einem Zeichen: 65 ergibt „A“. Werte über "
                        "255 zählen modulo 256 (321 ergibt ebenfalls „A“).",
                        "$Character makes a one-character text from a character code: 65 gives \"A\". Values above "
                        "255 count modulo 256 (321 gives \"A\" as well).",
                        "$Character fait d'un code un texte d'un caractère : 65 donne « A ». Les valeurs au-delà de "
                        "255 comptent modulo 256 (321 donne aussi « A »)."},
                       {{"ASC", true, {"der Code.", "the code.", "le code."}},
                        {"$CHR", false, {"das Zeichen.", "the character.", "le caractère."}}}));

// The signs for greater and less are escaped because the help strings carry HTML, as the list
// items in the settings below show; a bare one could be taken for the start of a tag. The three
// outputs share one table row, so its name joins the three names set in NameOutputs. Order goes by
// character code, not by alphabet: all capitals come before all small letters, and "AB" is smaller
// than "ABC".
const TDocPage kCompare("TBTStrCompare",
                        Op({"$Compare vergleicht zwei Texte Zeichen für Zeichen nach dem Zeichencode (Groß-/"
                            "Kleinschreibung zählt; ein Text, der der Anfang des anderen ist, ist kleiner). Genau einer "
                            "der drei Ausgänge ist High: „a“ und „B“ ergibt A&gt;B (97 &gt; 66).",
                            "$Compare compares two texts character by character by code (case matters; a text that is "
                            "the beginning of the other is the smaller). Exactly one of the three outputs is high: "
                            "\"a\" and \"B\" give A&gt;B (97 &gt; 66).",
                            "$Compare compare deux textes caractère par caractère selon leur code (la casse compte ; "
                            "un texte qui est le début de l'autre est le plus petit). Exactement une des trois sorties "
                            "est haute : « a » et « B » donnent A&gt;B (97 &gt; 66)."},
                           {{"$A", true, {"der erste Text.", "the first text.", "le premier texte."}},
                            {"$B", true, {"der zweite Text.", "the second text.", "le second texte."}},
                            {"A&gt;B, A=B, A&lt;B", false,
                             {"Logikausgänge, 0 V oder 5 V.", "logic outputs, 0 V or 5 V.",
                              "sorties logiques, 0 V ou 5 V."}}}));

// With "banana", $Old = "a" and $New = "o", All low gives "bonana" and All high gives "bonono". CS
// low lets "bc" match "BC". The case of an empty $Old is spelled out because an empty text could
// be said to occur at every position. The pins are listed in the order of NameInputs, which is
// also the order in which Calculate reads them.
const TDocPage kReplace("TBTStrReplace",
                        Op({"$Replace ersetzt in einem Text das erste oder jedes Vorkommen von $Old durch $New, von links "
                            "gesucht. Ein leeres $Old lässt den Text unverändert.",
                            "$Replace replaces the first or every occurrence of $Old in a text by $New, searching from "
                            "the left. An empty $Old leaves the text unchanged.",
                            "$Replace remplace dans un texte la première ou chaque occurrence de $Old par $New, en "
                            "cherchant depuis la gauche. Un $Old vide laisse le texte inchangé."},
                           {kTextIn,
                            {"$Old", true, {"der gesuchte Text.", "the text looked for.", "le texte cherché."}},
                            {"$New", true, {"der neue Text.", "the new text.", "le nouveau texte."}},
                            {"All", true, {"High: alle Vorkommen, Low: nur das erste.", "high: every occurrence, low: "
                                                                                        "the first only.",
                                           "haute : toutes les occurrences, basse : la première seulement."}},
                            {"CS", true, {"High: Groß-/Kleinschreibung beachten, Low: nicht.", "high: case-sensitive, "
                                                                                               "low: not.",
                                          "haute : respecter la casse, basse : non."}},
                            kTextOut}));

// From P = 5 only "E" and "F" are left, so N = 9 is cut to two characters. P = 0 counts as 1 here
// but switches $Delete off, so the two blocks don't complement each other at that value: $Copy
// then gives the first N characters while $Delete returns the whole text.
const TDocPage kCopy("TBTStrCopy",
                     Op({"$Copy gibt N Zeichen eines Textes ab der Stelle P aus (weniger, wenn das Ende früher kommt): "
                         "„ABCDEF“ mit P = 5 und N = 9 ergibt „EF“. P = 0 gilt als 1; N = 0 oder P hinter dem Ende "
                         "ergibt einen leeren Text.",
                         "$Copy gives N characters of a text from position P (fewer when the end comes first): "
                         "\"ABCDEF\" with P = 5 and N = 9 gives \"EF\". P = 0 counts as 1; N = 0 or P beyond the end "
                         "gives an empty text.",
                         "$Copy donne N caractères d'un texte à partir de la position P (moins si la fin arrive avant) : "
                         "« ABCDEF » avec P = 5 et N = 9 donne « EF ». P = 0 compte comme 1 ; N = 0 ou P au-delà de la "
                         "fin donne un texte vide."},
                        {kTextIn,
                         {"P", true, {"die erste Stelle.", "the first position.", "la première position."}},
                         {"N", true, {"die Zahl der Zeichen.", "the number of characters.", "le nombre de caractères."}},
                         kTextOut}));

// A function of its own is needed because the settings are filled in after Op has returned. The
// range of 2 to 16 also appears in the list and the index check of TBTStrPlus::Eigenschaften and
// in the test in readFromStream; changing the limit means changing all of these and the texts
// here.
Doc PlusDoc() {
  Doc d = Op({"$Add hängt die Texte seiner 2 bis 16 Eingänge in der Reihenfolge $1, $2, … aneinander. Zahlen an einem "
              "Eingang erscheinen als Text, offene Eingänge tragen nichts bei.",
              "$Add joins the texts of its 2 to 16 inputs in the order $1, $2, … Numbers on an input appear as text, "
              "open inputs add nothing.",
              "$Add met bout à bout les textes de ses 2 à 16 entrées dans l'ordre $1, $2, … Les nombres sur une entrée "
              "apparaissent sous forme de texte, les entrées ouvertes n'ajoutent rien."},
             {{"$1 … $<i>n</i>", true, {"die Teiltexte.", "the parts.", "les parties."}}, kTextOut},
             "Zeichenketten.prj");
  // The settings are HTML list items, one string per language in the order German, English,
  // French. The bold word repeats the caption of the dialog row, so a renamed caption or
  // translation has to be changed here as well.
  d.settings = {"<li><b>Eingänge</b>: 2 … 16. Eine geänderte Zahl legt die Eingänge neu an.</li>",
                "<li><b>Inputs</b>: 2 … 16. A changed number creates the inputs anew.</li>",
                "<li><b>Entrées</b> : 2 … 16. Un nombre modifié recrée les entrées.</li>"};
  return d;
}
const TDocPage kPlus("TBTStrPlus", PlusDoc());

// The 5 for "TRUE" is the high level in volts that $Compare documents for its logic outputs, so
// such a text converts to a logic high. The word only has to be contained in the text: "not true"
// gives 5 as well. The comma rule makes "2,5" and "2.5" the same number.
const TDocPage kValue("TBT_Str_Value",
                      Op({"$Value wandelt einen Text in eine Zahl um. Die Umwandlung ist tolerant: Komma oder Punkt als "
                          "Dezimalzeichen; ein Text, der „TRUE“ enthält (gleich in welcher Schreibung), ergibt 5; ein "
                          "Text ohne Ziffern ergibt 0.",
                          "$Value turns a text into a number. The conversion is tolerant: comma or point as the decimal "
                          "sign; a text containing \"TRUE\" (in any case) gives 5; a text without digits gives 0.",
                          "$Value convertit un texte en nombre. La conversion est tolérante : virgule ou point comme "
                          "séparateur décimal ; un texte contenant « TRUE » (quelle que soit la casse) donne 5 ; un "
                          "texte sans chiffres donne 0."},
                         {kTextIn, {"V", false, {"die Zahl.", "the number.", "le nombre."}}}, "Zeichenketten.prj"));

// The pin list holds only the output, as the block has no inputs. The introduction describes what
// SimStart does, one write at the start of a run, and the quotes mentioned are those that
// GetHinweistext puts around the text.
Doc ConstDoc() {
  Doc d = Op({"$Const liefert einen festen Text. Er wird zu Beginn jedes Laufs einmal ausgegeben und bleibt den ganzen Lauf "
              "stehen; der Hinweis zeigt ihn in Anführungszeichen.",
              "$Const gives a fixed text. It is put out once at the start of every run and stays for the whole run; "
              "the hint shows it in quotes.",
              "$Const délivre un texte fixe. Il est émis une fois au début de chaque exécution et reste toute "
              "l'exécution ; l'info-bulle l'affiche entre guillemets."},
             {kTextOut}, "Zeichenketten.prj");
  // The delay until the next start follows from SimStart being the place where the text reaches
  // the output. If the block ever passed on an edited text during a run, this sentence would have
  // to change in all three languages.
  d.settings = {"<li><b>String</b>: der Text. Während eines Laufs geändert, erscheint er erst beim nächsten Start.</li>",
                "<li><b>String</b>: the text. Changed during a run, it appears only at the next start.</li>",
                "<li><b>Chaîne</b> : le texte. Modifié pendant une exécution, il n'apparaît qu'au démarrage "
                "suivant.</li>"};
  // PlusDoc leaves this flag alone. The dialog of the constant has an options group at design
  // time, with the name and the setting for changes at run time, which the dialog of $Add lacks.
  d.options = true;
  return d;
}
const TDocPage kConst("TBT_Str_Fest", ConstDoc());

}  // namespace
