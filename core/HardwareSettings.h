#pragma once
// The hardware settings file: one INI section per hardware component, named
// "<board>.<prefix><number>". Boards are numbered depth-first: the board given gets the counter,
// then each macro on it (in board order) raises the counter by one before its inner board is
// treated the same way. Reading numbers the boards exactly as writing did, so a file written for
// a circuit reads back into the same components as long as the circuit is unchanged.
#include <string>

class TCustomIniFile;
class TPlatine;

void SaveHardwareSettings(TPlatine& board, TCustomIniFile& ini, int& counter);
void LoadHardwareSettings(TPlatine& board, TCustomIniFile& ini, int& counter);

// Deletes the file and writes it anew from the board (counter starting at 1). False when the
// file cannot be written.
bool WriteHardwareIni(TPlatine& board, const std::string& path);
// Reads the file into the board's hardware components (counter starting at 1); a missing file
// leaves every interface as it is.
void ReadHardwareIni(TPlatine& board, const std::string& path);
