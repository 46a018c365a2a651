// What the joystick and game pad interfaces read, in three languages.
#include "core/HelpText.h"

namespace {

// After the key come German, English and French, so a change to one text belongs in the other two
// as well. The wording repeats values held in Io_joyst.cpp and has to follow them: 25 ms is
// kInterval, -100 to 100 is the range set in AxisPin, and B0 to B3 are the names given by
// TJoystickDInPort. The numbering is shifted by one because the stored number is the identifier
// plus 1, so #3 reads js2. Outputs that stay unchanged for the run come from Absent; those that
// keep their last values come from the early return after a failed query.
const THelpTextRegistrar kTJoystick{"TJoystick",
R"(<h2>Joystick</h2>
<p>Liest einen Joystick oder ein Gamepad über das Joystick-Gerät von Linux (/dev/input/js0, js1 ...). Ausgänge: die Achsen "X", "Y" und "Z" (-100 bis 100, die Y-Achse zeigt nach oben) und die Knöpfe "B0" bis "B3" (5 V, solange der Knopf gedrückt ist). Der Joystick wird höchstens alle 25 ms gelesen.</p>
<p>Im Eigenschaften-Dialog wählen Sie den Joystick: "Joystick #1" ist /dev/input/js0, "Joystick #3" ist /dev/input/js2, auch wenn js1 fehlt. Die Liste zeigt die Joysticks, die beim Öffnen des Dialogs antworten. Antwortet der gewählte Joystick beim Start nicht, bleiben seine Ausgänge für diesen Lauf unverändert; fällt er während des Laufs aus, behalten die Ausgänge ihre letzten Werte. Der Messbereich der Achsen lässt sich im Pin-Dialog ändern.</p>)",
R"(<h2>Joystick</h2>
<p>Reads a joystick or game pad through the Linux joystick device (/dev/input/js0, js1 ...). Outputs: the axes "X", "Y" and "Z" (-100 to 100, the Y axis pointing up) and the buttons "B0" to "B3" (5 V while the button is pressed). The joystick is read at most every 25 ms.</p>
<p>Choose the joystick in the options dialog: "Joystick #1" is /dev/input/js0, "Joystick #3" is /dev/input/js2, even when js1 is missing. The list shows the joysticks that answer when the dialog opens. When the chosen joystick does not answer at run start, its outputs stay as they are for that run; when it fails during the run, the outputs keep their last values. The axes' range can be changed in the pin dialog.</p>)",
R"(<h2>Joystick</h2>
<p>Lit un joystick ou une manette par le périphérique joystick de Linux (/dev/input/js0, js1 ...). Sorties : les axes "X", "Y" et "Z" (-100 à 100, l'axe Y pointant vers le haut) et les boutons "B0" à "B3" (5 V tant que le bouton est enfoncé). Le joystick est lu au plus toutes les 25 ms.</p>
<p>Choisissez le joystick dans le dialogue des propriétés : "Joystick #1" est /dev/input/js0, "Joystick #3" est /dev/input/js2, même si js1 manque. La liste montre les joysticks qui répondent à l'ouverture du dialogue. Si le joystick choisi ne répond pas au démarrage, ses sorties restent inchangées pour cette exécution ; s'il tombe en panne pendant l'exécution, les sorties gardent leurs dernières valeurs. La plage des axes se règle dans le dialogue des broches.</p>)"};

// The numbers follow from the Show methods of the game pad ports. POV is the reading divided by
// 100, so 4500 shows as 45 and the centred 65535 as 655.35. BTN is the button mask itself, so
// buttons 1 and 3 together read 1 + 4 = 5. The text can point to the joystick interface for the
// dialog and for a missing device because TGamePad inherits the one from TJoystick and its ports
// share the other through TJoyPortBase. Each raw string ends at the first closing parenthesis
// directly followed by a double quote, so that pair must not occur inside a text.
const THelpTextRegistrar kTGamePad{"TGamePad",
R"(<h2>GamePad</h2>
<p>Liest ein Gamepad über das Joystick-Gerät von Linux. Ausgänge: sechs Achsen "X", "Y", "Z", "U", "V" und "R" (-100 bis 100, Y zeigt nach oben), das Steuerkreuz mit "PL", "PR", "PU", "PD" (links, rechts, auf, ab; 5 V nur bei genau dieser Richtung) und "POV" (Richtung in Grad, 0 oben, 45 oben rechts ... 315; 655,35 in der Mitte) sowie "BTN", die gedrückten Knöpfe als Zahl (Knopf 1 = 1, Knopf 2 = 2, Knopf 3 = 4 ...).</p>
<p>Die Achsen kommen aus der Achsenzuordnung des Geräts, das Steuerkreuz aus ABS_HAT0X und ABS_HAT0Y. Die Wahl im Eigenschaften-Dialog und das Verhalten ohne Gerät sind wie beim Joystick-Interface: "Joystick #n" liest /dev/input/js(n-1).</p>)",
R"(<h2>GamePad</h2>
<p>Reads a game pad through the Linux joystick device. Outputs: six axes "X", "Y", "Z", "U", "V" and "R" (-100 to 100, Y pointing up), the hat with "PL", "PR", "PU", "PD" (left, right, up, down; 5 V only for exactly that direction) and "POV" (the direction in degrees, 0 up, 45 up-right ... 315; 655.35 while centred), and "BTN", the pressed buttons as a number (button 1 = 1, button 2 = 2, button 3 = 4 ...).</p>
<p>The axes come from the device's axis map, the hat from ABS_HAT0X and ABS_HAT0Y. The choice in the options dialog and the behaviour without a device are those of the joystick interface: "Joystick #n" reads /dev/input/js(n-1).</p>)",
R"(<h2>GamePad</h2>
<p>Lit une manette par le périphérique joystick de Linux. Sorties : six axes "X", "Y", "Z", "U", "V" et "R" (-100 à 100, Y vers le haut), la croix directionnelle avec "PL", "PR", "PU", "PD" (gauche, droite, haut, bas ; 5 V seulement pour exactement cette direction) et "POV" (la direction en degrés, 0 en haut, 45 en haut à droite ... 315 ; 655,35 au centre), ainsi que "BTN", les boutons enfoncés sous forme de nombre (bouton 1 = 1, bouton 2 = 2, bouton 3 = 4 ...).</p>
<p>Les axes viennent de la table des axes du périphérique, la croix de ABS_HAT0X et ABS_HAT0Y. Le choix dans le dialogue des propriétés et le comportement sans périphérique sont ceux de l'interface joystick : "Joystick #n" lit /dev/input/js(n-1).</p>)"};

}  // namespace
