// The media elements with their sound components, and the e-mail sender.
#include "Book.h"
#include "Catalog.h"

#include "components/strings/BT_Email_Senden.h"
#include "components/strings/Strings.h"
#include "panel/FP_Element.h"
#include "panel/media/BT_Media.h"
#include "panel/media/FP_WebBrowser.h"

namespace examples {

void Media(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  auto& pj = static_cast<TBTProjektor&>(rig.Drop(b, "TBTProjektor", 600, 200));
  if (pj.FPElement) pj.FPElement->move(20, 40);
  auto& mp = static_cast<TBTMediaPlayer&>(rig.Drop(b, "TBTMediaPlayer", 600, 600));
  if (mp.FPElement) mp.FPElement->move(300, 40);
  mp.SetLabel(Tx("Film oder Ton", "Video or sound", "Vidéo ou son"));
  auto& www = static_cast<TBTBrowser&>(rig.Drop(b, "TBTBrowser", 600, 1100));
  if (auto* e = www.Element()) {
    e->move(20, 160);
    e->HomeAddress = "about:blank";
    e->CurrentAddress = "about:blank";
  }
  TIOBauteil& button = rig.Drop(b, "TBTTaster", 200, 1600);
  if (button.FPElement) button.FPElement->move(240, 160);
  TIOBauteil& snd = rig.Drop(b, "TBTSound", 700, 1600);
  rig.Connect(b, button.Output(0), snd.Input(0), 450);
  TIOBauteil& aud = rig.Drop(b, "TBTAudioTrigger", 200, 2000);
  rig.Connect(b, aud.Output(0), pj.Input(0), 400);
  // Both areas stay blank until the user gives them pictures or a file: their captions say so.
  PanelLabel(rig, pj,
             Tx("Bild nach Mikrofon (Bilder: Optionen)", "Picture from the microphone (pictures: options)",
                "Image selon le micro (images : options)"),
             LabelSide::Above);
  PanelLabel(rig, mp, Tx("Film oder Ton (Datei: Optionen)", "Video or sound (file: options)", "Vidéo ou son (fichier : options)"),
             LabelSide::Above);
  PanelLabel(rig, button, Tx("Ton abspielen", "Play the sound", "Jouer le son"));
  PanelTitle(rig, Tx("Medien", "Media", "Médias"));
  PanelText(rig, Tx("Start mit F9; der Taster spielt den Ton.", "Start with F9; the button plays the sound.",
                    "Démarrez avec F9 ; le bouton joue le son."), 20, 360, 420);
}

void Email(ProjectRig& rig) {
  TPlatine& b = rig.project.MainPlatine();
  TIOBauteil& button = rig.Drop(b, "TBTTaster", 200, 200);
  if (button.FPElement) button.FPElement->move(20, 20);
  auto& subject = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 200, 500));
  subject.Text = Tx("Meldung der Anlage", "Message from the plant", "Message de l'installation");
  auto& value = static_cast<TBT_Str_Fest&>(rig.Drop(b, "TBT_Str_Fest", 200, 800));
  value.Text = "21,5";
  auto& m = static_cast<TBTEmailSenden&>(rig.Drop(b, "TBTEmailSenden", 800, 400));
  m.Host = "127.0.0.1";
  m.Port = 25;
  m.FromAddress = "anlage@example.org";
  m.Recipients = {"empfaenger@example.org"};
  m.Text = {Tx("Guten Tag,", "Hello,", "Bonjour,"), "",
            Tx("die Temperatur beträgt $P1 °C.", "the temperature is $P1 °C.", "la température est de $P1 °C.")};
  rig.Connect(b, button.Output(0), m.Input(0), 600);
  rig.Connect(b, subject.Output(0), m.Input(2), 620);
  rig.Connect(b, value.Output(0), m.Input(3), 640);
  PanelLabel(rig, button, Tx("Nachricht senden", "Send the message", "Envoyer le message"));
  PanelTitle(rig, Tx("E-Mail", "E-mail", "Courriel"));
  PanelText(rig, Tx("Start mit F9; der Taster sendet die Nachricht.", "Start with F9; the button sends the message.",
                    "Démarrez avec F9 ; le bouton envoie le message."), 20, 80, 420);
  AsksBeforeRun(rig, 20, 104);
}

}  // namespace examples
