#pragma once
// Whether the program installed each of the component layers' seams (the setters live beside
// what they set). Read by the program's seam table test; nothing in the program branches on them.
bool ScreenFactsReaderBound();     // strings/SystemComponents.h: SetScreenFactsReader
bool DLLDialogBound();             // strings/SystemComponents.h: SetDLLDialog
bool TextDisplayAccessBound();     // strings/Strings.h: SetTextDisplayAccess
bool HexEditorFormBound();         // digital/DialogSeams.h: SetHexEditorForm
bool I2CProgramFormBound();        // digital/DialogSeams.h: SetI2CProgramForm
bool KorrekturtabelleFormBound();  // analog/CorrectionTable.h: SetKorrekturtabelleForm
