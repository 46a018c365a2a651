#include "hardware/TestInterface.h"

#include <stdexcept>

#include "core/Props.h"
#include "hardware/Pin_edit.h"

TTestOutPort::TTestOutPort() {
  Name = "Test outputs";
  for (int i = 0; i < 7; ++i) {
    TPin& p = AddPin("Output " + std::to_string(i), "DO" + std::to_string(i), 0, 5.0L, true);
    p.PinKind = 1;
  }
  AddPin("Text output", "$Out", 0, 5.0L, false);
  SetInputPort(false);
}

TTestOutPort::~TTestOutPort() { delete[] Buffer; }

void TTestOutPort::SimStart() {
  TIOPort::SimStart();
  delete[] Buffer;
  Buffer = new int[16]();
}

void TTestOutPort::SimStop() {
  TIOPort::SimStop();
  delete[] Buffer;
  Buffer = nullptr;
}

void TTestOutPort::MachEsJetzt() {
  TTestInterface& d = *Owner;
  if (d.ThrowIn == TTestInterface::Throw::Step) throw std::runtime_error("step failed");
  ++d.Transfers;
  if (++d.Depth > d.MaxDepth) d.MaxDepth = d.Depth;
  int* buffer = Buffer;
  if (d.WaitMs != 0) Wait(d.WaitMs);
  --d.Depth;
  if (d.DuringTransfer) d.DuringTransfer();
  // The transfer goes on with what it had before the wait.
  if (buffer) buffer[0] += 1;
  d.Sent.clear();
  for (auto& p : Pins) d.Sent.push_back(p->GetValue());
  d.SentText = Pins.back()->Text;
}

TTestInPort::TTestInPort() {
  Name = "Test inputs";
  SetInputPort(true);
  for (int i = 0; i < 3; ++i) AddPin("Input " + std::to_string(i), "AI" + std::to_string(i), -10.0L, 10.0L, true);
  AddPin("Text input", "$In", 0, 5.0L, false);
}

void TTestInPort::MachEsJetzt() {
  TTestInterface& d = *Owner;
  ++d.Reads;
  for (int i = 0; i < 4; ++i) Pins[static_cast<std::size_t>(i)]->SetValue(d.Device[i]);
  Pins[3]->Text = d.DeviceText;
}

TTestInterface::TTestInterface() {
  Name = "Test interface";
  HelpContext = kTestInterfaceHelp;
  AddPort(std::make_unique<TTestOutPort>()).Owner = this;
  AddPort(std::make_unique<TTestInPort>()).Owner = this;
  BuildPinList();
}

void TTestInterface::SimPrepare() {
  ++Prepared;
  if (ThrowIn == Throw::Prepare) throw std::runtime_error("prepare failed");
}

void TTestInterface::SimStart() {
  ++Started;
  if (ThrowIn == Throw::Start) throw std::runtime_error("start failed");
  TIOInterface::SimStart();
}

void TTestInterface::SimStop() {
  ++Stopped;
  TIOInterface::SimStop();
  if (ThrowIn == Throw::Stop) throw std::runtime_error("stop failed");
}

void TTestInterface::getKonfigData() {
  TIOInterface::getKonfigData();
  std::vector<TIOPort*> ports;
  for (auto& p : Ports) ports.push_back(p.get());
  PinEditor().SetPortliste(ports);
  if (KonfigDlg && !SimRunning && !CompiledMode) KonfigDlg->Rows().AddEditProp("Kommentar", Comment, 100, 0);
}

void TTestInterface::setKonfigData() {
  if (ThrowIn == Throw::Settings) throw std::runtime_error("settings failed");
  BuildPinList();
  TIOInterface::setKonfigData();
}

KEL_REGISTER_INTERFACE(TTestInterface, "hardware.bib");
