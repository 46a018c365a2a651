// What the Phidgets devices are for, in three languages.
#include "core/HelpText.h"

namespace {

// Closing paragraph shared by the German texts of all six devices. It is a macro because adjacent
// string literals join at compile time, which a variable could not do. Umlauts are written as
// UTF-8 byte escapes, so the text does not depend on the encoding of the source. Each line but the
// last must end in its backslash, with nothing after it.
#define KEL_PH_DE                                                                                                    \
  "<p>\"Seriennummer\" w\xC3\xA4hlt das Ger\xC3\xA4t (0: das erste gefundene). Nach dem Einstellen, beim Lesen der "  \
  "Einstellungen und des Projekts fragt das Programm das Ger\xC3\xA4t nach seinen Ein- und Ausg\xC3\xA4ngen und passt " \
  "die Pins an. Die Bibliothek \"phidget20.dll\" (unter Linux \"libphidget20.so\") wird nur aus dem Ordner geladen, " \
  "den \"Settings/Devices.ini\" im Abschnitt [Vendor] unter <code>Folder=</code> nennt; fehlt sie oder eine "        \
  "Funktion, erscheint beim Einstellen und beim Start ein Hinweis, und die Simulation l\xC3\xA4uft ohne das "         \
  "Ger\xC3\xA4t weiter.</p>"
// Says the same as the German and French paragraphs, so a change in behaviour has to be carried
// into all three. The statements on serial number 0 and on when the pins are fitted follow
// TPhidgets::SimStart and ProbeDevice.
#define KEL_PH_EN                                                                                                   \
  "<p>\"Serial number\" chooses the device (0: the first one found). After the options, when the settings and "    \
  "the project are read, the program asks the device for its inputs and outputs and fits the pins to them. The "   \
  "library \"phidget20.dll\" (on Linux \"libphidget20.so\") is loaded only from the folder that "                  \
  "\"Settings/Devices.ini\" names in section [Vendor] as <code>Folder=</code>; when it or a function is missing, a " \
  "warning appears in the options and at the start, and the run goes on without the device.</p>"
// Some literals are broken in the middle of a word, as in "entr\xC3\xA9""es". A hex escape takes
// in every hex digit that follows, so without the break the "e" would become part of the number.
// The break is needed before the letters a to f and before digits.
#define KEL_PH_FR                                                                                                       \
  "<p>\"Num\xC3\xA9ro de s\xC3\xA9rie\" choisit l'appareil (0 : le premier trouv\xC3\xA9). Apr\xC3\xA8s les "           \
  "propri\xC3\xA9t\xC3\xA9s et \xC3\xA0 la lecture des r\xC3\xA9glages et du projet, le programme demande \xC3\xA0 "     \
  "l'appareil ses entr\xC3\xA9""es et sorties et y adapte les broches. La biblioth\xC3\xA8que \"phidget20.dll\" (sous " \
  "Linux \"libphidget20.so\") n'est charg\xC3\xA9""e que depuis le dossier que \"Settings/Devices.ini\" indique dans "   \
  "la section [Vendor] par <code>Folder=</code> ; si elle ou une fonction manque, un avertissement appara\xC3\xAEt et "  \
  "la simulation continue sans l'appareil.</p>"

// The class name serves twice: as text it is the key of the help entry, and joined to k it names
// the constant, so a class can appear only once here. The device text is put inside its own
// paragraph and must not bring one, while the shared paragraph has its tags already. The semicolon
// is part of the macro, which is why the uses below have none.
#define KEL_PH(cls, title, de, en, fr) \
  const THelpTextRegistrar k##cls{#cls, "<h2>" title "</h2><p>" de "</p>" KEL_PH_DE, "<h2>" title "</h2><p>" en "</p>" KEL_PH_EN, \
                                  "<h2>" title "</h2><p>" fr "</p>" KEL_PH_FR};

// Digital inputs and sensors are separate ports that each read and wait, hence two pauses, or 100
// ms a step. The waits quoted in these texts come from TPhidgets::ReadWaitMs and the channel
// counts from ProbeDevice; whoever changes those must change the texts too.
KEL_PH(TPhidgets_IFK, "Phidgets Interface Kit",
       "Digitalausg\xC3\xA4nge DO0.., Digitaleing\xC3\xA4nge DI0.. und Sensoreing\xC3\xA4nge S0.. (Rohwerte). Jeder Schritt "
       "liest das Ger\xC3\xA4t zweimal mit je 50 ms Pause; Ausg\xC3\xA4nge werden nur bei \xC3\x84nderung geschrieben.",
       "Digital outputs DO0.., digital inputs DI0.. and sensor inputs S0.. (raw values). Every step reads the device "
       "twice with a 50 ms pause each; outputs are written only when they change.",
       "Sorties digitales DO0.., entr\xC3\xA9""es digitales DI0.. et entr\xC3\xA9""es sondes S0.. (valeurs brutes). Chaque pas "
       "lit l'appareil deux fois avec une pause de 50 ms ; les sorties ne sont \xC3\xA9""crites que si elles changent.")
KEL_PH(TPhidgets_ACCEL, "Phidgets Accelerometer",
       "Zwei Achsen S0, S1 mit der Beschleunigung in g. Jeder Schritt liest das Ger\xC3\xA4t und wartet 10 ms.",
       "Two axes S0, S1 with the acceleration in g. Every step reads the device and waits 10 ms.",
       "Deux axes S0, S1 avec l'acc\xC3\xA9l\xC3\xA9ration en g. Chaque pas lit l'appareil et attend 10 ms.")
KEL_PH(TPhidgets_TEMP, "Phidgets Temp. Sensor",
       "Zwei Temperaturen S0, S1 in \xC2\xB0""C. Jeder Schritt liest das Ger\xC3\xA4t und wartet 200 ms.",
       "Two temperatures S0, S1 in \xC2\xB0""C. Every step reads the device and waits 200 ms.",
       "Deux temp\xC3\xA9ratures S0, S1 en \xC2\xB0""C. Chaque pas lit l'appareil et attend 200 ms.")
KEL_PH(TPhidgets_RFID, "Phidgets RFID",
       "Der RFID-Leser wird jeden Schritt gelesen (50 ms Pause); der Pin S0 beh\xC3\xA4lt seinen Wert.",
       "The RFID reader is read every step (50 ms pause); pin S0 keeps its value.",
       "Le lecteur RFID est lu \xC3\xA0 chaque pas (pause de 50 ms) ; la broche S0 garde sa valeur.")
KEL_PH(TPhidgets_Servo, "Phidgets Servo",
       "Vier Motoren M0..M3 (Stellung -23..232) werden jeden Schritt gesetzt, ihre Stellungen P0..P3 gelesen "
       "(50 ms Pause).",
       "Four motors M0..M3 (position -23..232) are set every step and their positions P0..P3 read (50 ms pause).",
       "Quatre moteurs M0..M3 (position -23..232) sont r\xC3\xA9gl\xC3\xA9s \xC3\xA0 chaque pas et leurs positions P0..P3 "
       "lues (pause de 50 ms).")
KEL_PH(TPhidgets_Encoder, "Phidgets Encoder",
       "Die Stellung des Drehgebers an S0, jeden Schritt gelesen (50 ms Pause).",
       "The encoder's position at S0, read every step (50 ms pause).",
       "La position du codeur sur S0, lue \xC3\xA0 chaque pas (pause de 50 ms).")

}  // namespace
