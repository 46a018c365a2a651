#pragma once
// Whether the program installed each of the hardware layer's seams (the setters live beside what
// they set). Read by the program's seam table test; nothing in the program branches on them.
bool MidiListProviderBound();    // HardwareConnections.h: SetMidiListProvider
bool JoystickProviderBound();    // HardwareConnections.h: SetJoystickProvider
bool ByteSequenceFormBound();    // DLG_Byte.h: SetByteSequenceForm
bool LcdFormBound();             // lcd/LcdDialog.h: SetLcdForm
bool LcdFormatFormBound();       // lcd/LcdDialog.h: SetLcdFormatForm
bool HerstellerFormBound();      // Dlg_Hersteller40.h: SetHerstellerForm
bool PinDialogFormBound();       // Pin_edit.h: SetPinDialogForm
bool ThermaConfigEditorBound();  // norvex/ThermaConfigSeam.h: SetThermaConfigEditor
