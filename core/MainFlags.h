#pragma once
// Flags of the main window that model code reads. The run state (Running, FastMode, StepRate)
// belongs to the run controller (RunControl.h).

// The program runs a compiled project: the parts of options dialogs that only make sense while
// designing stay hidden. Set once at start-up.
extern bool CompiledMode;
