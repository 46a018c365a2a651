#pragma once
// The builders of the shipped examples, one per project.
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

}  // namespace examples
