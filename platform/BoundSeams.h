#pragma once
// Whether the program installed each of the platform layer's seams (the setters live beside
// what they set). Read by the program's seam table test; nothing in the program branches on them.
bool BitmapCanvasFactoryBound();  // Canvas.h: SetBitmapCanvasFactory
namespace devnotes {
bool ShowerBound();             // DeviceNotes.h: SetShower
bool HeadingEndSourceBound();   // DeviceNotes.h: SetHeadingEndSource
}  // namespace devnotes
namespace serial {
bool OpenRefusedHandlerBound();      // devices/SerialRefusal.h: SetOpenRefusedHandler
bool EventPosterBound();             // devices/SerialPort.h: SetEventPoster
bool RunNumberSourceBound();         // devices/SerialPort.h: SetRunNumberSource
bool OutputDropReporterBound();      // devices/SerialPort.h: SetOutputDropReporter
bool SettingsLockTextMakerBound();   // devices/SerialPortList.h: SetSettingsLockTextMaker
bool SettingsLockedHandlerBound();   // devices/SerialPortList.h: SetSettingsLockedHandler
bool AdapterFollowedHandlerBound();  // devices/SerialPortList.h: SetAdapterFollowedHandler
}  // namespace serial
namespace hid {
bool OpenRefusedHandlerBound();  // devices/Hid.h: SetOpenRefusedHandler
}  // namespace hid
