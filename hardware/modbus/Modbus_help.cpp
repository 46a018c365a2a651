// What the Modbus RTU masters and Modbus TCP clients are for, in three languages: one text per
// transport, with the function of each class named in it.
#include <string>

#include "core/HelpText.h"

namespace {

// One Modbus function as the help describes it: the class that carries it on each transport and
// one sentence per language. Both transports share the sentences, so a sentence may say only what
// holds for RTU and TCP alike.
struct TFunctionHelp {
  int Code;
  // The names under which the texts are registered. They have to follow the class names letter by
  // letter, and the two families differ in form: the TCP classes derived for a function carry no
  // "TCP", as in TModbus_ReadCoils beside TModbusRTU_ReadCoils.
  const char* Rtu;
  const char* Tcp;
  // A complete sentence with its full stop, because it is set between two other sentences of the
  // transport's paragraph.
  const char* De;
  const char* En;
  const char* Fr;
};

const TFunctionHelp kFunctions[] = {
  {0, "TModbusRTU", "TModbusTCP",
   "Die Grundklasse ohne Funktion (Code 0): sie sendet nur Adresse und Funktionscode und erwartet eine Ausnahmeantwort.",
   "The base class without a function (code 0): it sends only the address and the function code and expects an "
   "exception answer.",
   "La classe de base sans fonction (code 0) : elle n'envoie que l'adresse et le code de fonction et attend une "
   "r\u00e9ponse d'exception."},
  {1, "TModbusRTU_ReadCoils", "TModbus_ReadCoils",
   "Funktion 01 liest Spulen (Coils) in die Ausg\u00e4nge CL1..CLn.",
   "Function 01 reads coils into the outputs CL1..CLn.",
   "La fonction 01 lit des bobines (coils) vers les sorties CL1..CLn."},
  {2, "TModbusRTU_ReadDiscreteInputs", "TModbus_ReadDiscreteInputs",
   "Funktion 02 liest digitale Eing\u00e4nge in die Ausg\u00e4nge IN1..INn.",
   "Function 02 reads discrete inputs into the outputs IN1..INn.",
   "La fonction 02 lit des entr\u00e9es discr\u00e8tes vers les sorties IN1..INn."},
  {3, "TModbusRTU_ReadRegs", "TModbus_ReadRegs",
   "Funktion 03 liest Halteregister (0..65535) in die Ausg\u00e4nge REG1..REGn.",
   "Function 03 reads holding registers (0..65535) into the outputs REG1..REGn.",
   "La fonction 03 lit des registres de maintien (0..65535) vers les sorties REG1..REGn."},
  {4, "TModbusRTU_ReadInputRegs", "TModbus_ReadInputRegs",
   "Funktion 04 liest Eingangsregister (0..65535) in die Ausg\u00e4nge REG1..REGn.",
   "Function 04 reads input registers (0..65535) into the outputs REG1..REGn.",
   "La fonction 04 lit des registres d'entr\u00e9e (0..65535) vers les sorties REG1..REGn."},
  {5, "TModbusRTU_WriteSingleCoil", "TModbus_WriteSingleCoil",
   "Funktion 05 schreibt eine Spule: High am Eingang CL sendet FF 00, Low 00 00.",
   "Function 05 writes one coil: high at the input CL sends FF 00, low sends 00 00.",
   "La fonction 05 \u00e9crit une bobine : un niveau haut sur l'entr\u00e9e CL envoie FF 00, un niveau bas 00 00."},
  {6, "TModbusRTU_WriteSingleReg", "TModbus_WriteSingleReg",
   "Funktion 06 schreibt ein Register mit dem gerundeten Wert am Eingang REG (0..65535).",
   "Function 06 writes one register with the rounded value at the input REG (0..65535).",
   "La fonction 06 \u00e9crit un registre avec la valeur arrondie de l'entr\u00e9e REG (0..65535)."},
  {15, "TModbusRTU_WriteCoils", "TModbus_WriteCoils",
   "Funktion 15 schreibt die Spulen CL1..CLn in einem Telegramm.",
   "Function 15 writes the coils CL1..CLn in one frame.",
   "La fonction 15 \u00e9crit les bobines CL1..CLn en une seule trame."},
  {16, "TModbusRTU_WriteRegs", "TModbus_WriteRegs",
   "Funktion 16 schreibt die Register REG1..REGn (gerundet, 0..65535) in einem Telegramm.",
   "Function 16 writes the registers REG1..REGn (rounded, 0..65535) in one frame.",
   "La fonction 16 \u00e9crit les registres REG1..REGn (arrondis, 0..65535) en une seule trame."},
};

// The numbers repeat the constants of Modbus.h in words: 256 plus the code is kErrException
// (exception 2 shows 258), 512 is kErrNoAnswer. A change there has to be carried into the texts of
// all three languages.
const char* const kRtuDe =
  "<h2>Modbus/RTU</h2><p>Ein Modbus-RTU-Master an einer COM-Schnittstelle (Zeilen \"COM\", \"Baud\", \"Data\", "
  "\"Parity\", \"Stop\"). %F Eine fallende Flanke an \"|CLK\" sendet eine Anfrage an die Station am Eingang \"UID\" "
  "(0..255; 0 ist ein Rundruf ohne Antwort, \"ERR\" wird sofort 0) ab \"Start address\" (1..65536). \"BSY\" ist High, "
  "bis die Antwort vollst\u00e4ndig da ist oder \"Response timeout [ms]\" abgelaufen ist. Die Antwort wird auf CRC, "
  "Station, Funktion und Byteanzahl gepr\u00fcft. \"ERR\": 0 in Ordnung, 256 + Code bei einer Ausnahmeantwort, 512 "
  "ohne (g\u00fcltige) Antwort; dann behalten die Datenausg\u00e4nge ihre Werte. \"CN\" ist High, wenn die Station "
  "geantwortet hat. Alle Modbus-RTU-Schnittstellen des Programms senden nacheinander, nie gleichzeitig.</p>";
// "%F" marks the place of the function's sentence and must stand in each text, once: With replaces
// the first occurrence, and a second would be shown to the user as it is. The quoted pin and row
// names are the same in all three languages.
const char* const kRtuEn =
  "<h2>Modbus/RTU</h2><p>A Modbus RTU master on a COM port (rows \"COM\", \"Baud\", \"Data\", \"Parity\", \"Stop\"). "
  "%F A falling edge at \"|CLK\" sends one request to the unit at the input \"UID\" (0..255; 0 is a broadcast "
  "without answer, \"ERR\" becomes 0 at once) from \"Start address\" (1..65536) on. \"BSY\" is high until the answer "
  "is complete or \"Response timeout [ms]\" has passed. The answer's CRC, unit, function and byte count are checked. "
  "\"ERR\": 0 good, 256 + code for an exception answer, 512 without a (valid) answer; the data outputs then keep "
  "their values. \"CN\" is high when the unit answered. All Modbus RTU interfaces of the program send one after the "
  "other, never at the same time.</p>";
// The blanks before colons and semicolons are French typography and belong to the text.
const char* const kRtuFr =
  "<h2>Modbus/RTU</h2><p>Un ma\u00eetre Modbus RTU sur un port COM (lignes \"COM\", \"Baud\", \"Data\", \"Parity\", "
  "\"Stop\"). %F Un front descendant sur \"|CLK\" envoie une requ\u00eate \u00e0 l'esclave de l'entr\u00e9e \"UID\" "
  "(0..255 ; 0 est une diffusion sans r\u00e9ponse, \"ERR\" passe \u00e0 0 aussit\u00f4t) \u00e0 partir de \"Start "
  "address\" (1..65536). \"BSY\" reste haut jusqu'\u00e0 ce que la r\u00e9ponse soit compl\u00e8te ou que \"Response "
  "timeout [ms]\" soit \u00e9coul\u00e9. Le CRC, l'esclave, la fonction et le nombre d'octets de la r\u00e9ponse sont "
  "v\u00e9rifi\u00e9s. \"ERR\" : 0 correct, 256 + code pour une r\u00e9ponse d'exception, 512 sans r\u00e9ponse (valide) ; "
  "les sorties de donn\u00e9es gardent alors leurs valeurs. \"CN\" est haut quand l'esclave a r\u00e9pondu. Toutes les "
  "interfaces Modbus RTU du programme envoient l'une apr\u00e8s l'autre, jamais en m\u00eame temps.</p>";

// The error values differ from those of RTU: a missing answer is 5 (kErrTcpNoAnswer) instead of
// 512, and 768 (kErrNotConnected) stands for a connection that is down. The two transports
// therefore cannot share one text.
const char* const kTcpDe =
  "<h2>Modbus/TCP</h2><p>Ein Modbus-TCP-Client (Zeilen \"Host [IP]\", \"Port [TCP]\", Standard 502). %F Eine fallende "
  "Flanke an \"|CLK\" sendet eine Anfrage an \"Unit ID\" ab \"Start address\" (1..65536). \"BSY\" ist High, bis die "
  "Antwort da ist: ihr Kopf und dann genau die darin genannte L\u00e4nge (h\u00f6chstens 253 Bytes), gepr\u00fcft auf "
  "Protokollkennung, Station und Funktion. \"ERR\": 0 in Ordnung, 256 + Code bei einer Ausnahmeantwort, 5 ohne "
  "(g\u00fcltige) Antwort innerhalb \"Response timeout [ms]\", 768 ohne Verbindung; dann wird nichts gesendet, und "
  "in den Sekunden 0 und 30 jeder Minute wird neu verbunden. \"CN\" zeigt die Verbindung. Alle Modbus-TCP-Clients "
  "senden nacheinander.</p>";
// No CRC is mentioned here because a Modbus TCP frame has none; ReadTcpAnswer checks header, unit
// and function instead. "Start address" counts from 1, so a device manual that counts from 0 is
// off by one against this row: its address 0 is entered as 1.
const char* const kTcpEn =
  "<h2>Modbus/TCP</h2><p>A Modbus TCP client (rows \"Host [IP]\", \"Port [TCP]\", 502 by default). %F A falling edge "
  "at \"|CLK\" sends one request to \"Unit ID\" from \"Start address\" (1..65536) on. \"BSY\" is high until the "
  "answer has come: its header and then exactly the length the header gives (at most 253 bytes), checked for the "
  "protocol id, unit and function. \"ERR\": 0 good, 256 + code for an exception answer, 5 without a (valid) answer "
  "within \"Response timeout [ms]\", 768 without a connection; nothing is sent then, and a new connection is tried "
  "in the seconds 0 and 30 of every minute. \"CN\" shows the connection. All Modbus TCP clients send one after the "
  "other.</p>";
// The pieces are joined by the compiler without anything between them, so each one that ends at a
// word boundary needs its own trailing blank.
const char* const kTcpFr =
  "<h2>Modbus/TCP</h2><p>Un client Modbus TCP (lignes \"Host [IP]\", \"Port [TCP]\", 502 par d\u00e9faut). %F Un "
  "front descendant sur \"|CLK\" envoie une requ\u00eate \u00e0 \"Unit ID\" \u00e0 partir de \"Start address\" "
  "(1..65536). \"BSY\" reste haut jusqu'\u00e0 l'arriv\u00e9e de la r\u00e9ponse : son en-t\u00eate puis exactement la "
  "longueur qu'il indique (253 octets au plus), v\u00e9rifi\u00e9s pour l'identifiant de protocole, l'esclave et la "
  "fonction. \"ERR\" : 0 correct, 256 + code pour une r\u00e9ponse d'exception, 5 sans r\u00e9ponse (valide) dans "
  "\"Response timeout [ms]\", 768 sans connexion ; rien n'est alors envoy\u00e9, et une nouvelle connexion est "
  "tent\u00e9e aux secondes 0 et 30 de chaque minute. \"CN\" montre la connexion. Tous les clients Modbus TCP "
  "envoient l'un apr\u00e8s l'autre.</p>";

// Works on a copy, so one template serves all nine functions.
std::string With(const char* text, const char* function) {
  std::string s = text;
  // The 2 is the length of "%F". Were the mark missing, find would return npos and replace would
  // throw; as this runs while static objects are initialised, nothing could catch it and the
  // program would end.
  s.replace(s.find("%F"), 2, function);
  return s;
}

// Initialising this constant is what runs the registration, so no other code has to call it.
// RegisterHelpText must therefore work while static objects are still being set up. The table and
// the texts need no such care: they hold only literals and are ready before any code runs.
const bool kRegistered = [] {
  for (const TFunctionHelp& f : kFunctions) {
    // The languages go in the order German, English, French. All parameters are plain character
    // pointers, so the compiler would not notice two of them exchanged. The strings made by With
    // live only until the end of this statement; the pointers are valid just that long.
    RegisterHelpText(f.Rtu, With(kRtuDe, f.De).c_str(), With(kRtuEn, f.En).c_str(), With(kRtuFr, f.Fr).c_str());
    // The same row once more in the TCP texts, so the nine rows give 18 entries.
    RegisterHelpText(f.Tcp, With(kTcpDe, f.De).c_str(), With(kTcpEn, f.En).c_str(), With(kTcpFr, f.Fr).c_str());
  }
  // The value carries no meaning; the lambda returns it only so that there is a constant to
  // initialise.
  return true;
}();

}  // namespace
