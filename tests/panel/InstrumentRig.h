#pragma once
// A scope or analyser component with its element and window, off any board: its inputs read
// pins that the test sets, time comes from a fake clock.
#include <QComboBox>
#include <memory>

#include "core/Iobt.h"
#include "panel/instruments/BT_Analyser.h"
#include "panel/instruments/BT_Oszillograph.h"
#include "panel/instruments/FP_Analyser.h"
#include "panel/instruments/FP_Oszillograph.h"
#include "panel/instruments/Logikanalyser.h"
#include "panel/instruments/Oszillograph.h"
#include "platform/Clock.h"

template <class Component, class Element, int N>
struct InstrumentRig {
  ScopedFakeClock clock;
  Component comp;
  std::unique_ptr<Element> element = std::make_unique<Element>();
  TBauteilPin src[N];

  InstrumentRig() {
    comp.Number = 1;
    comp.SetFPElement(element.get());
    for (int i = 0; i < N; ++i) Connect(i);
  }
  ~InstrumentRig() { comp.SetFPElement(nullptr); }

  void Connect(int i) {
    comp.Input(i).Source = &src[i];
    comp.Input(i).Connected = true;
  }
  void Disconnect(int i) {
    comp.Input(i).Source = nullptr;
    comp.Input(i).Connected = false;
  }
  void Set(int i, Value v) { src[i].Val = v; }
};

struct ScopeRig : InstrumentRig<TBT_Scope, TFP_Scope, 3> {
  TOscillograph& W() { return *comp.Window(); }
  // One step after `ms` milliseconds.
  void Step(double ms, Value a, Value b = 0, Value trg = 0) {
    clock.AdvanceMs(ms);
    Set(0, a);
    Set(1, b);
    Set(2, trg);
    comp.Calculate();
  }
};

struct AnalyserRig : InstrumentRig<TBT_Analyser, TFP_Analyser, 10> {
  TMyAnalyser& W() { return *comp.Window(); }
  void Step(int bits, bool trg = false, bool ext = true) {
    for (int i = 0; i < 8; ++i) Set(i, (bits >> i) & 1 ? 5.0L : 0.0L);
    Set(8, trg ? 5.0L : 0.0L);
    Set(9, ext ? 5.0L : 0.0L);
    comp.Calculate();
  }
  // Samples 1..100 of a channel as bits.
  int SampleBits(int k) {
    int b = 0;
    for (int i = 0; i < 8; ++i) b |= W().Traces[i]->Samples[k] << i;
    return b;
  }
};
