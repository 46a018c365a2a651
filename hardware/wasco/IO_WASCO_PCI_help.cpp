// What the WASCO interface is for, in three languages.
#include "core/HelpText.h"

namespace {

// Hands the German, English and French help of one component to the help registry while the
// program's static objects are built, under the class name TWasco; nothing here calls or names the
// object again.
const THelpTextRegistrar kTWasco{"TWasco",
"<h2>WASCO PCI PORT</h2><p>Liest oder schreibt ein Register einer WASCO-PCI-Karte, gew\xC3\xA4hlt unter \"Port\" "
"nach seinem Namen, als Byte, Wort oder Doppelwort (\"Funktion\"). \xC3\x9C""bertragen wird bei jeder fallenden "
"Flanke am Pin Clock, und im ersten Schritt, wenn Clock dann low ist: so bestimmt die Schaltung den Zeitpunkt. "
"\"Board\" w\xC3\xA4hlt unter den Karten, die die Bibliothek findet (Nummern 1 bis 15; \"Kein\": keine). Die "
"Bibliothek \"Wasco.dll\" (unter Linux \"libwasco.so\") wird nur aus dem Ordner [Vendor] <code>Folder=</code> in "
"\"Settings/Devices.ini\" geladen; fehlt sie, erscheint beim Start und im Dialog ein Hinweis.</p>",
"<h2>WASCO PCI PORT</h2><p>Reads or writes one register of a WASCO PCI board, chosen under \"Port\" by its name, "
"as a byte, word or double word (\"Function\"). The transfer happens at every falling edge of pin Clock, and in "
"the first step when Clock is low then: so the circuit decides when. \"Board\" chooses among the boards the "
"library finds (numbers 1 to 15; \"None\": none). The library \"Wasco.dll\" (on Linux \"libwasco.so\") is loaded "
"only from the folder [Vendor] <code>Folder=</code> in \"Settings/Devices.ini\"; without it a warning appears at "
"the start and in the dialog.</p>",
"<h2>WASCO PCI PORT</h2><p>Lit ou \xC3\xA9""crit un registre d'une carte PCI WASCO, choisi sous \"Port\" par son nom, "
"comme octet, mot ou double mot (\"Fonction\"). Le transfert a lieu \xC3\xA0 chaque front descendant de la broche "
"Clock, et au premier pas si Clock est bas : ainsi le circuit d\xC3\xA9""cide du moment. \"Board\" choisit parmi les "
"cartes que la biblioth\xC3\xA8que trouve (num\xC3\xA9ros 1 \xC3\xA0 15 ; \"Aucun\" : aucune). La biblioth\xC3\xA8que "
"\"Wasco.dll\" (sous Linux \"libwasco.so\") n'est charg\xC3\xA9""e que depuis le dossier [Vendor] "
"<code>Folder=</code> de \"Settings/Devices.ini\" ; sans elle un avertissement appara\xC3\xAEt au d\xC3\xA9marrage et "
"dans le dialogue.</p>"};

}  // namespace
