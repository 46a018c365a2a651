/*
 * Joins each example's file names to the function that builds it, in one table that a caller can
 * walk from top to bottom. An entry's Build is called with a ProjectRig, and the file name is
 * picked by language from the same entry. The first thirteen entries lead to the builders for the
 * first steps, the clock and counter, and the single digital families; the later ones lead to
 * whole component families, instruments and applications. The table holds only names and function
 * pointers, so reading it builds no project.
 */
#include "Book.h"
#include "Catalog.h"

namespace examples {

// German names stay as they always were (help pages link to them); English and French ones are
// plain ASCII, so that they travel through any file system and archive unchanged.
const std::vector<Example>& Book() {
  // The names stand in the order German, English, French, the same order as the arguments of Tx:
  // File[1] of the first entry is "01_First_steps.prj", built by FirstSteps. The order is not
  // checked, and a row with only two names would still compile and leave the French one empty. No
  // row gives a Beside function, so that pointer stays null here. Names may be equal across
  // languages, as "11_Inverter.prj" is in German and English and "Sources.prj" in English and
  // French, so the three sets would collide in one folder.
  static const std::vector<Example> book = {
      {{"01_Erste_Schritte.prj", "01_First_steps.prj", "01_Premiers_pas.prj"}, FirstSteps},
      {{"02_Takt_Zaehler.prj", "02_Clock_counter.prj", "02_Horloge_compteur.prj"}, ClockCounter},
      {{"10_Gatter.prj", "10_Gates.prj", "10_Portes.prj"}, Gates},
      {{"11_Inverter.prj", "11_Inverter.prj", "11_Inverseur.prj"}, Inverter},
      {{"12_Flipflop.prj", "12_Flip_flop.prj", "12_Bascule.prj"}, FlipFlop},
      {{"13_Multiplexer.prj", "13_Multiplexer.prj", "13_Multiplexeur.prj"}, Multiplexer},
      {{"14_Addierer.prj", "14_Adder.prj", "14_Additionneur.prj"}, Adder},
      {{"15_Vergleicher.prj", "15_Comparator.prj", "15_Comparateur.prj"}, Comparator},
      {{"16_Dekoder.prj", "16_Decoder.prj", "16_Decodeur.prj"}, Decoder},
      {{"17_Monoflop.prj", "17_Monoflop.prj", "17_Monostable.prj"}, Monoflop},
      {{"18_Zaehler.prj", "18_Counter.prj", "18_Compteur.prj"}, Counter},
      {{"19_Register.prj", "19_Register.prj", "19_Registre.prj"}, Register},
      {{"20_Schieberegister.prj", "20_Shift_register.prj", "20_Registre_a_decalage.prj"}, ShiftRegister},
      {{"21_Gatter_Flipflops.prj", "21_Gates_flip_flops.prj", "21_Portes_bascules.prj"}, LogicFamily},
      {{"22_Zaehler_Familie.prj", "22_Counter_family.prj", "22_Famille_compteurs.prj"}, CounterFamily},
      {{"23_Register_Latches.prj", "23_Registers_latches.prj", "23_Registres_verrous.prj"}, RegisterFamily},
      {{"24_Schieberegister_4_16.prj", "24_Shift_registers_4_16.prj", "24_Registres_a_decalage_4_16.prj"}, ShiftFamily},
      {{"25_Multiplexer_Demultiplexer.prj", "25_Multiplexers_demultiplexers.prj", "25_Multiplexeurs.prj"}, MuxFamily},
      {{"26_Arithmetik.prj", "26_Arithmetic.prj", "26_Arithmetique.prj"}, ArithmeticFamily},
      {{"27_Zeitglieder.prj", "27_Timing.prj", "27_Temporisation.prj"}, TimingFamily},
      {{"Analog_Grundlagen.prj", "Analog_basics.prj", "Bases_analogiques.prj"}, AnalogBasics},
      {{"Analog_Multiplexer.prj", "Analog_multiplexer.prj", "Multiplexeur_analogique.prj"}, AnalogMuxFamily},
      {{"Analog_Relais_Sample_Hold.prj", "Analog_relays_sample_hold.prj", "Relais_analogiques.prj"}, RelayFamily},
      {{"Analoge_Schalter.prj", "Analog_switches.prj", "Commutateurs_analogiques.prj"}, AnalogSwitchFamily},
      {{"Anzeigen.prj", "Displays.prj", "Afficheurs.prj"}, Displays},
      {{"Datum_Uhrzeit.prj", "Date_and_time.prj", "Date_et_heure.prj"}, DateTimeFamily},
      {{"Benutzerbibliothek.prj", "User_library.prj", "Bibliotheque_utilisateur.prj"}, UserLibrary},
      {{"COM_Schnittstelle.prj", "COM_port.prj", "Port_COM.prj"}, ComPorts},
      {{"Dateien.prj", "Files.prj", "Fichiers.prj"}, Files},
      {{"E_Mail.prj", "E_mail.prj", "Courriel.prj"}, Email},
      {{"Eingabeelemente.prj", "Input_elements.prj", "Elements_de_saisie.prj"}, Inputs},
      {{"Einsteller.prj", "Sliders_and_knobs.prj", "Curseurs_et_boutons.prj"}, Sliders},
      {{"Frequenzzaehler.prj", "Frequency_counter.prj", "Frequencemetre.prj"}, FrequencyCounters},
      {{"Handmessgeraete.prj", "Hand_held_meters.prj", "Appareils_portables.prj"}, HandHeldMeters},
      {{"I2C_Master.prj", "I2C_master.prj", "Maitre_I2C.prj"}, I2C},
      {{"LCR_Messgeraet.prj", "LCR_meter.prj", "LCR_metre.prj"}, LcrMeter},
      {{"Labornetzgeraet.prj", "Power_supply.prj", "Alimentation.prj"}, PowerSupplies},
      {{"Logikanalyser.prj", "Logic_analyser.prj", "Analyseur_logique.prj"}, Analyser},
      {{"Makro_Halbaddierer.prj", "Macro_half_adder.prj", "Macro_demi_additionneur.prj"}, MacroExample},
      {{"Medien.prj", "Media.prj", "Medias.prj"}, Media},
      {{"Oszilloskop.prj", "Oscilloscope.prj", "Oscilloscope.prj"}, Scope},
      {{"Quellen.prj", "Sources.prj", "Sources.prj"}, Sources},
      {{"Rechnen_Vergleichen.prj", "Calculating_comparing.prj", "Calcul_comparaison.prj"}, MathFamily},
      {{"Regelglieder.prj", "Control_elements.prj", "Elements_de_regulation.prj"}, ControlFamily},
      {{"Regelungstechnik.prj", "Control_engineering.prj", "Regulation.prj"}, Control},
      {{"Schreiber.prj", "Recorder.prj", "Enregistreur.prj"}, Recorder},
      {{"Speicher_Lauflicht.prj", "Memory_running_light.prj", "Memoire_chenillard.prj"}, Memory},
      {{"Systemkomponenten.prj", "System_components.prj", "Composants_systeme.prj"}, SystemComponents},
      {{"Uhren.prj", "Clocks.prj", "Horloges.prj"}, Clocks},
      {{"XY_Plotter_Tabelle.prj", "XY_plotter_table.prj", "Traceur_XY_tableau.prj"}, Plotters},
      {{"Zeichenketten.prj", "Strings.prj", "Chaines.prj"}, Strings},
      {{"Zeichenketten_bearbeiten.prj", "Working_with_strings.prj", "Travailler_les_chaines.prj"}, StringFamily},
      {{"Zeigerinstrumente.prj", "Pointer_instruments.prj", "Instruments_a_aiguille.prj"}, Meters},
  };
  // The table is made on the first call and shared by later ones. It is constant and does not
  // grow, so references to its entries stay valid until the statics are destroyed at program exit.
  // Returning a reference also spares a copy of all the names.
  return book;
}

}  // namespace examples
