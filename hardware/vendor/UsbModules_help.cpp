// What the bus and USB modules on makers' libraries and USB services are for, in three languages.
#include "core/HelpText.h"

namespace {

const THelpTextRegistrar kTEasyBus{"TEasyBus",
"<h2>EasyBus</h2><p>Ein Baustein f\xC3\xBChrt einen Busbefehl aus: eine fallende Flanke an TRG fordert ihn an, "
"mit der Adresse (0..255), der \"Function\" und den Werten VAL, INT und PRI (INT und PRI ganzzahlig gerundet). "
"Der Befehl l\xC3\xA4uft im Hintergrund; BSY ist von der Flanke bis zu den Ergebnissen hoch, die dann an VAL, INT "
"und PRI erscheinen. Mehrere EasyBus-Bausteine kommen nacheinander an die Reihe; jeder \xC3\xB6""ffnet den Bus auf "
"seinem eigenen \"COM\" mit seinem \"Converter\". Ein Stopp wartet auf einen laufenden Befehl, bevor der Bus "
"geschlossen wird. Die Bibliothek \"B32E.drv\" (unter Linux \"libb32e.so\") wird nur aus dem Ordner geladen, den "
"\"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, erscheint beim Start "
"ein Hinweis und der Baustein bleibt still.</p>",
"<h2>EasyBus</h2><p>One component performs one bus command: a falling edge on TRG requests it, with the "
"address (0..255), the \"Function\" and the values VAL, INT and PRI (INT and PRI rounded to whole numbers). The "
"command runs in the background; BSY is high from the edge until the results, which then appear on VAL, INT and "
"PRI. Several EasyBus components take turns; each opens the bus on its own \"COM\" with its own \"Converter\". A "
"stop waits for a running command before the bus is closed. The library \"B32E.drv\" (on Linux "
"\"libb32e.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in section [Vendor] as "
"<code>Folder=</code>; without it a warning appears at the start and the component stays idle.</p>",
"<h2>EasyBus</h2><p>Un composant ex\xC3\xA9""cute une commande du bus : un front descendant sur TRG la demande, "
"avec l'adresse (0..255), la \"Function\" et les valeurs VAL, INT et PRI (INT et PRI arrondis \xC3\xA0 l'entier). "
"La commande s'ex\xC3\xA9""cute en arri\xC3\xA8re-plan ; BSY est haut du front jusqu'aux r\xC3\xA9sultats, qui "
"apparaissent alors sur VAL, INT et PRI. Plusieurs composants EasyBus passent \xC3\xA0 tour de r\xC3\xB4le ; chacun "
"ouvre le bus sur son propre \"COM\" avec son \"Converter\". Un arr\xC3\xAAt attend la fin d'une commande en cours "
"avant de fermer le bus. La biblioth\xC3\xA8que \"B32E.drv\" (sous Linux \"libb32e.so\") n'est charg\xC3\xA9""e que "
"depuis le dossier que \"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code> ; sans "
"elle un avertissement appara\xC3\xAEt au d\xC3\xA9marrage et le composant reste inactif.</p>"};

}  // namespace
