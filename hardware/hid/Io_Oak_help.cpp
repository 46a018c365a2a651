// What the Oak USB modules are for, in three languages. The modules share most of their text;
// each adds what it measures or switches.
#include <string>

#include "core/HelpText.h"

namespace {

struct Module {
  const char* Class;
  const char* De;
  const char* En;
  const char* Fr;
};

const std::string kCommonDe =
    "<p>Die Oak-Module sind kleine USB-Sensoren und E/A-Module (Hersteller-Nummer 0x1B67), die sich als HID-Gerät melden; "
    "es ist kein Treiber nötig. Im Eigenschaften-Dialog wählen Sie unter \"Gerät\" das Modul unter den angeschlossenen "
    "Modulen dieser Art. Gespeichert werden Hersteller- und Produktnummer und die laufende Nummer unter gleichen Modulen. "
    "Beim Start der Simulation wird das Modul geöffnet und eingeschaltet, beim Ende ausgeschaltet und geschlossen. "
    "Ist kein Modul angeschlossen, läuft die Simulation weiter und die Werte bleiben stehen. Unter Linux installieren "
    "Sie die Regeldatei \"70-kelvanto-devices.rules\" des Programms (siehe README).</p>";
const std::string kCommonEn =
    "<p>The Oak modules are small USB sensors and I/O modules (vendor id 0x1B67) that present themselves as HID devices; "
    "no driver is needed. In the settings dialog choose the module under \"Gerät\" among the connected modules of this "
    "kind. The vendor and product ids and the running number among identical modules are stored. When the run starts "
    "the module is opened and switched on, when it ends switched off and closed. Without a module the run goes on and "
    "the values stand still. On Linux install the program's rules file \"70-kelvanto-devices.rules\" (see the README).</p>";
const std::string kCommonFr =
    "<p>Les modules Oak sont de petits capteurs et modules d'E/S USB (fabricant 0x1B67) qui se présentent comme des "
    "périphériques HID ; aucun pilote n'est nécessaire. Dans le dialogue des propriétés, choisissez le module sous "
    "\"Gerät\" parmi les modules de ce type branchés. Les numéros de fabricant et de produit et le rang parmi des modules "
    "identiques sont enregistrés. Au départ de la simulation le module est ouvert et mis en marche, à la fin arrêté et "
    "fermé. Sans module, la simulation continue et les valeurs restent figées. Sous Linux, installez le fichier de "
    "règles \"70-kelvanto-devices.rules\" du programme (voir le README).</p>";

const Module kModules[] = {
    {"THID_OAK", "Das allgemeine Oak-Modul ohne Anschlüsse: Platzhalter für ein Modul, dessen Art keine eigene Klasse hat.",
     "The generic Oak module without pins: a placeholder for a module whose kind has no class of its own.",
     "Le module Oak générique sans broches : une place pour un module dont le type n'a pas de classe propre."},
    {"TOak_Feuchte", "Feuchtesensor: \"RH\" ist die relative Feuchte (1,0 = 100 %), \"T\" die Temperatur in Kelvin; gelesen einmal pro Sekunde.",
     "Humidity sensor: \"RH\" is the relative humidity (1.0 = 100 %), \"T\" the temperature in kelvin; read once a second.",
     "Capteur d'humidité : \"RH\" est l'humidité relative (1,0 = 100 %), \"T\" la température en kelvins ; lu une fois par seconde."},
    {"TOak_Pressure", "Drucksensor: \"P\" ist der Luftdruck in Pascal, \"T\" die Temperatur in Kelvin; gelesen einmal pro Sekunde.",
     "Pressure sensor: \"P\" is the air pressure in pascal, \"T\" the temperature in kelvin; read once a second.",
     "Capteur de pression : \"P\" est la pression en pascals, \"T\" la température en kelvins ; lu une fois par seconde."},
    {"TOak_Lux", "Lichtsensor: \"Lux\" ist die Beleuchtungsstärke in Lux; gelesen einmal pro Sekunde.",
     "Light sensor: \"Lux\" is the illuminance in lux; read once a second.",
     "Capteur de lumière : \"Lux\" est l'éclairement en lux ; lu une fois par seconde."},
    {"TOak_Distance", "Abstandssensor: \"D\" ist der Abstand in Metern; gelesen alle 500 ms.",
     "Distance sensor: \"D\" is the distance in metres; read every 500 ms.",
     "Capteur de distance : \"D\" est la distance en mètres ; lu toutes les 500 ms."},
    {"TOak_Motion", "Bewegungsmelder: \"M\" ist der Wert des Melders; gelesen alle 500 ms.",
     "Motion detector: \"M\" is the detector's value; read every 500 ms.",
     "Détecteur de mouvement : \"M\" est la valeur du détecteur ; lu toutes les 500 ms."},
    {"TOak_420mA", "4-20-mA-Eingang: \"mA\" ist der Strom in Milliampere; gelesen alle 500 ms.",
     "4-20 mA input: \"mA\" is the current in milliamperes; read every 500 ms.",
     "Entrée 4-20 mA : \"mA\" est le courant en milliampères ; lu toutes les 500 ms."},
    {"TOak_Tilt", "Neigungssensor: \"ACC\" ist die Beschleunigung in m/s², \"ZEN\" und \"AZI\" sind Zenit- und Azimutwinkel im Bogenmaß; gelesen alle 100 ms.",
     "Inclination sensor: \"ACC\" is the acceleration in m/s², \"ZEN\" and \"AZI\" the zenith and azimuth angles in radians; read every 100 ms.",
     "Capteur d'inclinaison : \"ACC\" est l'accélération en m/s², \"ZEN\" et \"AZI\" les angles zénithal et azimutal en radians ; lu toutes les 100 ms."},
    {"TOak_MagR", "Drehgeber: \"RAD\" ist der Winkel im Bogenmaß, \"MAG\" die Feldstärke, \"STA\" der Zustand; gelesen alle 500 ms.",
     "Rotation encoder: \"RAD\" is the angle in radians, \"MAG\" the field magnitude, \"STA\" the status; read every 500 ms.",
     "Codeur rotatif : \"RAD\" est l'angle en radians, \"MAG\" l'intensité du champ, \"STA\" l'état ; lu toutes les 500 ms."},
    {"TOak_Relais", "Vier Relais: die Eingänge \"RL0\" bis \"RL3\" schalten die Relais (High = an). Gesendet wird nur bei einer Änderung, dann alle vier Zustände.",
     "Four relays: the inputs \"RL0\" to \"RL3\" switch the relays (high = on). A report goes out only on a change, then with all four states.",
     "Quatre relais : les entrées \"RL0\" à \"RL3\" commutent les relais (haut = marche). Un rapport ne part qu'à un changement, avec les quatre états."},
    {"TOak_10V", "Analogeingänge ±10 V: \"CH0\" bis \"CH7\" sind die Spannungen in Volt; gelesen in jedem Simulationsschritt.",
     "±10 V analog inputs: \"CH0\" to \"CH7\" are the voltages in volts; read in every simulation step.",
     "Entrées analogiques ±10 V : \"CH0\" à \"CH7\" sont les tensions en volts ; lues à chaque pas de simulation."},
    {"TOak_OptoIn", "Acht Optokoppler-Eingänge: \"CH0\" bis \"CH7\" zeigen High bei einem aktiven Eingang; gelesen in jedem Schritt.",
     "Eight opto-coupled inputs: \"CH0\" to \"CH7\" are high for an active input; read in every step.",
     "Huit entrées optocouplées : \"CH0\" à \"CH7\" sont à l'état haut pour une entrée active ; lues à chaque pas."},
    {"TOak_DIO", "Digitale E/A mit drei Ports A, B, C zu je acht Pins. Im Pin-Dialog wählen Sie für jeden Pin die Richtung (Eingang/Ausgang) und die Ausgangsart (CMOS oder OPEN DRAIN); beides wird beim Start gesendet. Ausgänge werden nur bei einer Änderung geschrieben.",
     "Digital I/O with three ports A, B, C of eight pins each. In the pin dialog choose each pin's direction (input/output) and output mode (CMOS or OPEN DRAIN); both are sent at run start. Outputs are written only on a change.",
     "E/S numériques avec trois ports A, B, C de huit broches. Dans le dialogue des broches, choisissez pour chaque broche la direction (entrée/sortie) et le mode de sortie (CMOS ou OPEN DRAIN) ; les deux sont envoyés au départ. Les sorties ne sont écrites qu'à un changement."},
    {"TOak_Acc", "Beschleunigungssensor: \"AX\", \"AY\", \"AZ\" sind die Beschleunigungen der drei Achsen in m/s² (mit Vorzeichen); gelesen alle 100 ms. Listet auch Module der Produktnummer 4.",
     "Acceleration sensor: \"AX\", \"AY\", \"AZ\" are the accelerations of the three axes in m/s² (signed); read every 100 ms. Also lists modules of product id 4.",
     "Capteur d'accélération : \"AX\", \"AY\", \"AZ\" sont les accélérations des trois axes en m/s² (signées) ; lu toutes les 100 ms. Liste aussi les modules de produit 4."},
};

struct Registrations {
  Registrations() {
    for (const Module& m : kModules) {
      const std::string de = "<h2>Toradex Oak</h2><p>" + std::string(m.De) + "</p>" + kCommonDe;
      const std::string en = "<h2>Toradex Oak</h2><p>" + std::string(m.En) + "</p>" + kCommonEn;
      const std::string fr = "<h2>Toradex Oak</h2><p>" + std::string(m.Fr) + "</p>" + kCommonFr;
      RegisterHelpText(m.Class, de.c_str(), en.c_str(), fr.c_str());
    }
  }
} kRegistrations;

}  // namespace
