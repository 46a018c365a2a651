#pragma once
// The Phidgets library ("phidget20.dll", libphidget20.so; VendorBinding.h). Plain C calls;
// a device is a handle the open entry hands back (pointer-sized here), indexes and counts
// are 32-bit, measured values 64-bit floating point. Every entry returns 0 on success.
#include <cstdint>

#include "hardware/vendor/VendorBinding.h"

using PhidgetHandle = std::intptr_t;
extern "C" {
using PhidgetOpenFn = std::int32_t (*)(PhidgetHandle* handle, std::int32_t zero, std::int32_t serial);
using PhidgetHandleFn = std::int32_t (*)(PhidgetHandle handle);
using PhidgetCountFn = std::int32_t (*)(PhidgetHandle handle, std::int32_t* count);
using PhidgetIntOutFn = std::int32_t (*)(PhidgetHandle handle, std::int32_t index, std::int32_t* value);
using PhidgetIntInFn = std::int32_t (*)(PhidgetHandle handle, std::int32_t index, std::int32_t value);
using PhidgetRealOutFn = std::int32_t (*)(PhidgetHandle handle, std::int32_t index, double* value);
using PhidgetRealInFn = std::int32_t (*)(PhidgetHandle handle, std::int32_t index, double value);
}

// The entries the devices call (the other names the maker's binding lists are not called).
struct TPhidgetsApi {
  PhidgetOpenFn Open[6] = {};  // by device kind: Interface Kit, accelerometer, temperature, RFID, servo, encoder
  PhidgetHandleFn Read[4] = {};  // kinds 0..3
  PhidgetHandleFn Close = nullptr;  // CPhidgetInterfaceKit_close, for every kind
  PhidgetCountFn GetNumOutputs = nullptr, GetNumInputs = nullptr, GetNumSensors = nullptr;
  PhidgetIntOutFn GetInputState = nullptr, GetSensorRawValue = nullptr, GetEncoderPosition = nullptr;
  PhidgetIntInFn SetOutputState = nullptr;
  PhidgetRealOutFn GetAcceleration = nullptr, GetTemperature = nullptr, GetMotorPosition = nullptr;
  PhidgetRealInFn SetMotorPosition = nullptr;
};

TVendorFamily<TPhidgetsApi>& PhidgetsBinding();
bool LoadPhidgetsDLL();
inline const TPhidgetsApi& Phidgets() { return PhidgetsBinding().Table(); }
// The entries a device of that kind calls (its missing-driver check).
std::vector<const char*> PhidgetEntries(int kind);
