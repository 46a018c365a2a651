#pragma once
// The builders of the shipped examples, one per project.
#include <string>

struct ProjectRig;

namespace examples {

void FirstSteps(ProjectRig& rig);
void ClockCounter(ProjectRig& rig);
void Gates(ProjectRig& rig);
void Inverter(ProjectRig& rig);
void FlipFlop(ProjectRig& rig);
void Multiplexer(ProjectRig& rig);
void Adder(ProjectRig& rig);
void Comparator(ProjectRig& rig);
void Decoder(ProjectRig& rig);
void Monoflop(ProjectRig& rig);
void Counter(ProjectRig& rig);
void Register(ProjectRig& rig);
void ShiftRegister(ProjectRig& rig);
void AnalogBasics(ProjectRig& rig);
void Control(ProjectRig& rig);
void Media(ProjectRig& rig);
void Email(ProjectRig& rig);
void Memory(ProjectRig& rig);
void I2C(ProjectRig& rig);
void Sources(ProjectRig& rig);
void Files(ProjectRig& rig);
void Strings(ProjectRig& rig);
void ComPorts(ProjectRig& rig);
void MidiJoystickOpc(ProjectRig& rig);
void PortAccessDevices(ProjectRig& rig);
void AnalogPortCards(ProjectRig& rig);
void LcdAndRelayCards(ProjectRig& rig);
void Multimeters(ProjectRig& rig);
void Receivers(ProjectRig& rig);
void VendorUsbModules(ProjectRig& rig);
void VendorBoards(ProjectRig& rig);
void LabJackDevices(ProjectRig& rig);
void DeditecModules(ProjectRig& rig);
void OpenLayersBoards(ProjectRig& rig);
void EasyBusExample(ProjectRig& rig);
void RoboInterfaceExample(ProjectRig& rig);
void ElvConvertersExample(ProjectRig& rig);
void Uio88Example(ProjectRig& rig);
void SeraiUsbExample(ProjectRig& rig);
void CompuLabExample(ProjectRig& rig);
void MeasurementComputingModules(ProjectRig& rig);
void HygrosensUsbCards(ProjectRig& rig);
void QuancomCards(ProjectRig& rig);
void WascoBoards(ProjectRig& rig);
void HidDevices(ProjectRig& rig);
void NorvexModules(ProjectRig& rig);
void ComLineDevices(ProjectRig& rig);
void RelayModules(ProjectRig& rig);
void ControlBoards(ProjectRig& rig);
void ControlIoBoards(ProjectRig& rig);
void NetworkDevices(ProjectRig& rig);
void InstanceLinks(ProjectRig& rig);
void MeilhausCards(ProjectRig& rig);
void ModbusDevices(ProjectRig& rig);
void PowerSupplies(ProjectRig& rig);
void FrequencyCounters(ProjectRig& rig);
void HandHeldMeters(ProjectRig& rig);
void LcrMeter(ProjectRig& rig);
void SystemComponents(ProjectRig& rig);
void Recorder(ProjectRig& rig);
void Clocks(ProjectRig& rig);
void Displays(ProjectRig& rig);
void Scope(ProjectRig& rig);
void Analyser(ProjectRig& rig);
void Sliders(ProjectRig& rig);
void Plotters(ProjectRig& rig);
void Meters(ProjectRig& rig);
void Inputs(ProjectRig& rig);
// The settings files the input elements example's set list offers.
void InputsSettings(ProjectRig& rig, const std::string& folder);
void LogicFamily(ProjectRig& rig);
void CounterFamily(ProjectRig& rig);
void RegisterFamily(ProjectRig& rig);
void ShiftFamily(ProjectRig& rig);
void MuxFamily(ProjectRig& rig);
void ArithmeticFamily(ProjectRig& rig);
void TimingFamily(ProjectRig& rig);
void MathFamily(ProjectRig& rig);
void RelayFamily(ProjectRig& rig);
void AnalogMuxFamily(ProjectRig& rig);
void ControlFamily(ProjectRig& rig);
void StringFamily(ProjectRig& rig);
void AnalogSwitchFamily(ProjectRig& rig);
void DateTimeFamily(ProjectRig& rig);
void MacroExample(ProjectRig& rig);
void UserLibrary(ProjectRig& rig);
void MeterCodes(ProjectRig& rig);
// The file name of the user library example's library, beside the example in every folder.
extern const char* const kUserLibrary;

}  // namespace examples
