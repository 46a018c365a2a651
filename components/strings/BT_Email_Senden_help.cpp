// Help text of the e-mail sender.
#include "core/HelpPhrases.h"

namespace {

using namespace help;

// Builds the help page of the e-mail sender as one constant object during static initialisation.
// The first argument is the class name of the component, the second a set of designated
// initialisers for the parts of the page. Nothing in this file uses kMail by name, so its whole
// effect comes from its constructor. Each text is a group of three in the order German, English,
// French. The call of StringPinsNote() also runs before main, so it cannot count on globals of
// other source files being constructed already.
const TDocPage kMail(
    "TBTEmailSenden",
    {.intro = {"@mail sendet bei jeder fallenden Flanke an |SND eine E-Mail über einen SMTP-Server. Server, Anmeldung, "
               "Absender, feste Empfänger, Nachrichtentext und Anhänge stehen im Dialog; weitere Empfänger und der "
               "Betreff kommen von Texteingängen, und bis zu 20 Platzhalter $P1 … $P20 im Text werden durch die Texte "
               "der Eingänge ersetzt. Die Übertragung läuft im Hintergrund, der Lauf wartet nicht auf den Server.",
               "@mail sends one e-mail through an SMTP server at every falling edge on |SND. Server, login, sender, "
               "fixed recipients, message text and attachments are set in the dialog; further recipients and the "
               "subject come from text inputs, and up to 20 placeholders $P1 … $P20 in the text are replaced by the "
               "texts of the inputs. The transfer runs in the background; the run does not wait for the server.",
               "@mail envoie un e-mail par un serveur SMTP à chaque front descendant sur |SND. Serveur, identifiant, "
               "expéditeur, destinataires fixes, texte du message et pièces jointes se règlent dans la boîte de "
               "dialogue ; d'autres destinataires et l'objet viennent d'entrées texte, et jusqu'à 20 marques $P1 … "
               "$P20 dans le texte sont remplacées par les textes des entrées. Le transfert se fait en arrière-plan ; "
               "l'exécution n'attend pas le serveur."},
     .pins = {{"|SND", true, {"Senden bei High nach Low; offen wird nie gesendet.", "send on high to low; open, nothing is "
                                                                                   "ever sent.",
                              "envoi au passage haut vers bas ; ouverte, rien n'est jamais envoyé."}},
              {"$TO", true, {"weitere Empfänger, durch „;“ getrennt.", "further recipients, separated by \";\".",
                             "destinataires supplémentaires, séparés par « ; »."}},
              {"$SUB", true, {"der Betreff.", "the subject.", "l'objet."}},
              {"$P1 … $P<i>k</i>", true, {"die Texte für die Platzhalter $P1 … im Nachrichtentext.",
                                          "the texts for the placeholders $P1 … in the message text.",
                                          "les textes des marques $P1 … du texte du message."}}},
     .pinsNote = StringPinsNote(),
     .levels = false,
     .settings = {"<li><b>Eingänge</b>: Zahl der Platzhalter-Eingänge, 1 … 20.</li>"
                  "<li><b>SMTP</b> – <b>Server</b>: Name des Postausgangsservers; <b>Login name</b> und <b>Password</b>: "
                  "die Anmeldung (das Passwort wird im Schlüsselbund des Systems abgelegt, nicht in der Projektdatei; "
                  "fehlt es, fragt das Programm beim Start danach); <b>Port</b>: 25, 587 oder 465 (465 verschlüsselt von "
                  "Anfang an, sonst wird verschlüsselt, wenn der Server es anbietet); <b>Email address</b>: die "
                  "Absenderadresse. Als Absendername dient der Name des Bauteils.</li>"
                  "<li><b>Message</b> – <b>Empfänger</b>: feste Empfänger, eine Adresse je Zeile; <b>Text</b>: der "
                  "Nachrichtentext mit Platzhaltern; <b>Attachments</b>: Anhänge, ein Dateipfad je Zeile (fehlende "
                  "Dateien werden übergangen).</li>",
                  "<li><b>Inputs</b>: the number of placeholder inputs, 1 … 20.</li>"
                  "<li><b>SMTP</b> – <b>Server</b>: the outgoing mail server's name; <b>Login name</b> and "
                  "<b>Password</b>: the login (the password is kept in the system's key store, not in the project file; "
                  "when it is missing the program asks for it at the start); <b>Port</b>: 25, 587 or 465 (465 encrypts "
                  "from the start, otherwise encryption is used when the server offers it); <b>Email address</b>: the "
                  "sender's address. The component's name serves as the sender's name.</li>"
                  "<li><b>Message</b> – <b>Receivers</b>: fixed recipients, one address per line; <b>Text</b>: the "
                  "message text with placeholders; <b>Attachments</b>: one file path per line (missing files are "
                  "skipped).</li>",
                  "<li><b>Entrées</b> : le nombre d'entrées de marques, 1 … 20.</li>"
                  "<li><b>SMTP</b> – <b>Server</b> : le nom du serveur d'envoi ; <b>Login name</b> et <b>Password</b> : "
                  "l'identification (le mot de passe est rangé dans le trousseau du système, pas dans le fichier de "
                  "projet ; s'il manque, le programme le demande au démarrage) ; <b>Port</b> : 25, 587 ou 465 (465 "
                  "chiffre dès le début, sinon le chiffrement est utilisé si le serveur le propose) ; <b>Email "
                  "address</b> : l'adresse de l'expéditeur. Le nom du composant sert de nom d'expéditeur.</li>"
                  "<li><b>Message</b> – <b>Récepteurs</b> : destinataires fixes, une adresse par ligne ; <b>Texte</b> : "
                  "le texte du message avec ses marques ; <b>Attachments</b> : une pièce jointe par ligne (les fichiers "
                  "absents sont ignorés).</li>"},
     .options = true,
     .howto = {"<ol><li>Im Dialog Server, Port, Login name, Email address und mindestens einen Empfänger eintragen, den Text "
               "schreiben, z. B. „Temperatur: $P1 °C“.</li><li>Den Messwert über $Format an $P1 legen, einen Betreff an "
               "$SUB.</li><li>|SND an die Bedingung legen, die die Mail auslösen soll (z. B. einen Vergleicher): jede "
               "fallende Flanke sendet genau eine Mail.</li></ol>",
               "<ol><li>In the dialog enter server, port, login name, e-mail address and at least one recipient, and write "
               "the text, e.g. \"Temperature: $P1 °C\".</li><li>Feed the measured value through $Format to $P1 and a "
               "subject to $SUB.</li><li>Connect |SND to the condition that is to send the mail (e.g. a comparator): every "
               "falling edge sends exactly one mail.</li></ol>",
               "<ol><li>Dans la boîte de dialogue, saisir le serveur, le port, l'identifiant, l'adresse e-mail et au moins "
               "un destinataire, et écrire le texte, p. ex. « Température : $P1 °C ».</li><li>Envoyer la mesure par "
               "$Format sur $P1 et un objet sur $SUB.</li><li>Relier |SND à la condition qui doit déclencher l'envoi (p. "
               "ex. un comparateur) : chaque front descendant envoie exactement un message.</li></ol>"},
     .example = "E_Mail.prj"});

}  // namespace
