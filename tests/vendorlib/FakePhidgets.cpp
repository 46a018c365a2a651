// A fake of the Phidgets library. Devices are handles 100 + kind; script keys:
// "outputs", "inputs", "sensors" (the counts; "fail.<count entry>" makes it return 1),
// "input<i>" (getInputState), "raw<i>" (getSensorRawValue), "real<i>" (the floating-point
// readings, in thousandths; "nan" and "inf" allowed), "enc<i>" (getEncoderPosition). Every call is logged in decimal.
#include <cstdlib>

#include "FakeKit.h"

using namespace fakekit;
using I = std::int32_t;
using H = std::intptr_t;

namespace {
// The shared body of the open entries. The kind makes the handle, so later log lines show which
// device was addressed: the servo, kind 4, gets 104. Opening the same kind twice gives the same
// handle, whatever the serial.
I Open(const char* entry, int kind, H* h, I zero, I serial) {
  Call("%s %d %d", entry, zero, serial);
  *h = 100 + kind;
  return 0;
}
I Count(const char* entry, const char* key, H h, I* n) {
  Call("%s %ld", entry, static_cast<long>(h));
  // The key holds the full entry name, as in "fail.CPhidgetInterfaceKit_getNumInputs", and its
  // presence is enough. The return comes before *n is written, so the caller's variable stays as
  // it was. Without any key the count is 8.
  if (Has(std::string("fail.") + entry)) return 1;
  *n = static_cast<I>(Num(key, 8));
  return 0;
}
// Serves the close and read entries. A read fetches nothing new; the getters look in the script at
// the moment they are called.
I Handle(const char* entry, H h) {
  Call("%s %ld", entry, static_cast<long>(h));
  return 0;
}
// The index follows the key without a dot: "input" and 3 give "input3". The index is not checked
// against the scripted counts, and a missing key answers 0.
I IntOut(const char* entry, const char* key, H h, I i, I* v) {
  Call("%s %ld %d", entry, static_cast<long>(h), i);
  *v = static_cast<I>(Num(key + std::to_string(i), 0));
  return 0;
}
I RealOut(const char* entry, H h, I i, double* v) {
  Call("%s %ld %d", entry, static_cast<long>(h), i);
  // strtod: "nan" and "inf" play a library that hands those out.
  *v = std::strtod(Text("real" + std::to_string(i), "0").c_str(), nullptr) / 1000.0;
  return 0;
}
}  // namespace

// The wrappers pass their own name as text for the log, so a renamed entry needs both places
// changed. The kind numbers must stay distinct, or two devices would share a handle.
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_open(H* h, I z, I s) { return Open("CPhidgetInterfaceKit_open", 0, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetAccelerometer_open(H* h, I z, I s) { return Open("CPhidgetAccelerometer_open", 1, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetTemperatureSensor_open(H* h, I z, I s) { return Open("CPhidgetTemperatureSensor_open", 2, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetRFID_open(H* h, I z, I s) { return Open("CPhidgetRFID_open", 3, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetServo_open(H* h, I z, I s) { return Open("CPhidgetServo_open", 4, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetEncoder_open(H* h, I z, I s) { return Open("CPhidgetEncoder_open", 5, h, z, s); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_close(H h) { return Handle("CPhidgetInterfaceKit_close", h); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_read(H h) { return Handle("CPhidgetInterfaceKit_read", h); }
KEL_FAKE_EXPORT I CPhidgetAccelerometer_read(H h) { return Handle("CPhidgetAccelerometer_read", h); }
KEL_FAKE_EXPORT I CPhidgetTemperatureSensor_read(H h) { return Handle("CPhidgetTemperatureSensor_read", h); }
KEL_FAKE_EXPORT I CPhidgetRFID_read(H h) { return Handle("CPhidgetRFID_read", h); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_getNumOutputs(H h, I* n) { return Count("CPhidgetInterfaceKit_getNumOutputs", "outputs", h, n); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_getNumInputs(H h, I* n) { return Count("CPhidgetInterfaceKit_getNumInputs", "inputs", h, n); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_getNumSensors(H h, I* n) { return Count("CPhidgetInterfaceKit_getNumSensors", "sensors", h, n); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_getInputState(H h, I i, I* v) { return IntOut("CPhidgetInterfaceKit_getInputState", "input", h, i, v); }
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_getSensorRawValue(H h, I i, I* v) { return IntOut("CPhidgetInterfaceKit_getSensorRawValue", "raw", h, i, v); }
KEL_FAKE_EXPORT I CPhidgetEncoder_getEncoderPosition(H h, I i, I* v) { return IntOut("CPhidgetEncoder_getEncoderPosition", "enc", h, i, v); }
// The state is logged but not stored, so it does not show up in getInputState.
KEL_FAKE_EXPORT I CPhidgetInterfaceKit_setOutputState(H h, I i, I v) {
  Call("CPhidgetInterfaceKit_setOutputState %ld %d %d", static_cast<long>(h), i, v);
  return 0;
}
// The three floating-point getters share the "real<i>" keys, so index 0 of each one reads "real0".
// A test that needs different values must set the key again between the calls.
KEL_FAKE_EXPORT I CPhidgetAccelerometer_getAcceleration(H h, I i, double* v) { return RealOut("CPhidgetAccelerometer_getAcceleration", h, i, v); }
KEL_FAKE_EXPORT I CPhidgetTemperatureSensor_getTemperature(H h, I i, double* v) { return RealOut("CPhidgetTemperatureSensor_getTemperature", h, i, v); }
KEL_FAKE_EXPORT I CPhidgetServo_getMotorPosition(H h, I i, double* v) { return RealOut("CPhidgetServo_getMotorPosition", h, i, v); }
// Takes the position unscaled and does not store it: after setting 90, getMotorPosition still
// answers the scripted thousandths.
KEL_FAKE_EXPORT I CPhidgetServo_setMotorPosition(H h, I i, double v) {
  Call("CPhidgetServo_setMotorPosition %ld %d %g", static_cast<long>(h), i, v);
  return 0;
}
