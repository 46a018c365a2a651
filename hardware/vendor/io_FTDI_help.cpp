// What the ELV CSI 8 is for, in three languages.
#include "core/HelpText.h"

namespace {

// The text is found under the class name "TELV_CSI8" and comes as German, English and French, in
// that order. Non-ASCII letters are spelled as UTF-8 bytes. A hex escape takes every hex digit
// that follows it, so a literal is split where the next letter is one of a to f: "\xC3\xBC""ber"
// keeps the b out of the escape, while "\xC3\xA9s" needs no split.
const THelpTextRegistrar kTELV_CSI8{"TELV_CSI8",
"<h2>ELV CSI 8</h2><p>Acht digitale Ausg\xC3\xA4nge OUT1..OUT8 und acht Eing\xC3\xA4nge IN1..IN8 an einem USB-Modul mit FTDI-Baustein. "
"Ein Ausgang ist gesetzt, wenn sein Wert \xC3\xBC""ber 2,5 V liegt; die Ausg\xC3\xA4nge werden nur bei einer \xC3\x84nderung gesendet, die "
"Eing\xC3\xA4nge abwechselnd abgefragt (h\xC3\xB6""chstens alle 10 ms). \"Ger\xC3\xA4t\" w\xC3\xA4hlt unter den angeschlossenen Modulen "
"(\"ELV CSI 8 #3\": das dritte FTDI-Ger\xC3\xA4t). FTDIs Bibliothek D2XX (\"libftd2xx.so\") wird nur aus dem Ordner geladen, den "
"\"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie, erscheint ein Hinweis und die "
"Simulation l\xC3\xA4uft ohne das Modul weiter. Antwortet das Modul eine Sekunde lang nicht, wird es erneut gefragt.</p>",
"<h2>ELV CSI 8</h2><p>Eight digital outputs OUT1..OUT8 and eight inputs IN1..IN8 on a USB module with an FTDI chip. An "
"output is set while its value is above 2.5 V; outputs are sent only when they change, inputs are asked for in turn (at "
"most every 10 ms). \"Device\" chooses among the attached modules (\"ELV CSI 8 #3\": the third FTDI device). FTDI's D2XX "
"library (\"libftd2xx.so\") is loaded only from the folder that \"Settings/Devices.ini\" names in section [Vendor] as "
"<code>Folder=</code>; without it a warning appears and the run goes on without the module. A module silent for a second "
"is asked again.</p>",
"<h2>ELV CSI 8</h2><p>Huit sorties digitales OUT1..OUT8 et huit entr\xC3\xA9""es IN1..IN8 sur un module USB \xC3\xA0 puce FTDI. Une "
"sortie est active tant que sa valeur d\xC3\xA9passe 2,5 V ; les sorties ne sont envoy\xC3\xA9""es qu'\xC3\xA0 un changement, les entr\xC3\xA9""es "
"sont lues en alternance (au plus toutes les 10 ms). \"Appareil\" choisit parmi les modules branch\xC3\xA9s (\"ELV CSI 8 #3\" : le "
"troisi\xC3\xA8me appareil FTDI). La biblioth\xC3\xA8que D2XX de FTDI (\"libftd2xx.so\") n'est charg\xC3\xA9""e que depuis le dossier que "
"\"Settings/Devices.ini\" indique dans la section [Vendor] par <code>Folder=</code> ; sans elle un avertissement appara\xC3\xAEt et "
"la simulation continue sans le module. Un module muet pendant une seconde est interrog\xC3\xA9 \xC3\xA0 nouveau.</p>"};

}  // namespace
