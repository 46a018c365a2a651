/*
 * Binds the Phidgets calls for six kinds of device into one table and tells which entry names each
 * kind depends on. The kind number, 0 to 5, is the shared key: it selects the name in kOpen and
 * kRead, the slot in the table's Open and Read arrays and the case in PhidgetEntries. A new kind
 * therefore has to be added in all of these places together.
 */
#include "hardware/vendor/DLL_Phidgets.h"

#include "platform/devices/VendorLibrary.h"

namespace {
// The position is the device kind, so the order must match Open in TPhidgetsApi; 4 is the servo
// and 5 the encoder.
const char* const kOpen[6] = {"CPhidgetInterfaceKit_open", "CPhidgetAccelerometer_open", "CPhidgetTemperatureSensor_open",
                              "CPhidgetRFID_open",         "CPhidgetServo_open",         "CPhidgetEncoder_open"};
// Only kinds 0 to 3 have a read entry, hence four names against six above.
const char* const kRead[4] = {"CPhidgetInterfaceKit_read", "CPhidgetAccelerometer_read", "CPhidgetTemperatureSensor_read",
                              "CPhidgetRFID_read"};
}  // namespace

TVendorFamily<TPhidgetsApi>& PhidgetsBinding() {
  static TVendorFamily<TPhidgetsApi> b{
      "phidget20.dll", PhidgetEntries(0), [](const vendor::TLibrary& l, TPhidgetsApi& a) {
        for (int k = 0; k < 6; ++k) a.Open[k] = l.Bind<PhidgetOpenFn>(kOpen[k]);
        for (int k = 0; k < 4; ++k) a.Read[k] = l.Bind<PhidgetHandleFn>(kRead[k]);
        a.Close = l.Bind<PhidgetHandleFn>("CPhidgetInterfaceKit_close");
        a.GetNumOutputs = l.Bind<PhidgetCountFn>("CPhidgetInterfaceKit_getNumOutputs");
        a.GetNumInputs = l.Bind<PhidgetCountFn>("CPhidgetInterfaceKit_getNumInputs");
        a.GetNumSensors = l.Bind<PhidgetCountFn>("CPhidgetInterfaceKit_getNumSensors");
        a.GetInputState = l.Bind<PhidgetIntOutFn>("CPhidgetInterfaceKit_getInputState");
        a.SetOutputState = l.Bind<PhidgetIntInFn>("CPhidgetInterfaceKit_setOutputState");
        a.GetSensorRawValue = l.Bind<PhidgetIntOutFn>("CPhidgetInterfaceKit_getSensorRawValue");
        a.GetAcceleration = l.Bind<PhidgetRealOutFn>("CPhidgetAccelerometer_getAcceleration");
        a.GetTemperature = l.Bind<PhidgetRealOutFn>("CPhidgetTemperatureSensor_getTemperature");
        a.GetEncoderPosition = l.Bind<PhidgetIntOutFn>("CPhidgetEncoder_getEncoderPosition");
        a.GetMotorPosition = l.Bind<PhidgetRealOutFn>("CPhidgetServo_getMotorPosition");
        a.SetMotorPosition = l.Bind<PhidgetRealInFn>("CPhidgetServo_setMotorPosition");
      }};
  return b;
}

bool LoadPhidgetsDLL() { return PhidgetsBinding().Load(); }

// Builds the list from the open entry, the shared close and count entries, then what the kind
// adds. Kind 4 gives six names: servo open, close, two counts and the two motor position entries.
// A kind outside 0 to 5 gets the Interface Kit's open entry and the three shared names only.
std::vector<const char*> PhidgetEntries(int kind) {
  std::vector<const char*> v{kOpen[kind < 0 || kind > 5 ? 0 : kind], "CPhidgetInterfaceKit_close",
                             "CPhidgetInterfaceKit_getNumOutputs", "CPhidgetInterfaceKit_getNumInputs"};
  // The bound keeps kinds 4 and 5 from indexing past the four names of kRead.
  if (kind >= 0 && kind <= 3) v.push_back(kRead[kind]);
  switch (kind) {
    case 0:
      v.insert(v.end(), {"CPhidgetInterfaceKit_getNumSensors", "CPhidgetInterfaceKit_getInputState",
                         "CPhidgetInterfaceKit_setOutputState", "CPhidgetInterfaceKit_getSensorRawValue"});
      break;
    case 1: v.push_back("CPhidgetAccelerometer_getAcceleration"); break;
    case 2: v.push_back("CPhidgetTemperatureSensor_getTemperature"); break;
    case 4: v.insert(v.end(), {"CPhidgetServo_getMotorPosition", "CPhidgetServo_setMotorPosition"}); break;
    case 5: v.push_back("CPhidgetEncoder_getEncoderPosition"); break;
    default: break;
  }
  return v;
}

KEL_VENDOR_ENTRIES(PhidgetsBinding())
