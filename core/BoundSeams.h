#pragma once
// Whether the program installed each of the core's process-wide seams (the setters live beside
// what they set). Read by the program's seam table test; nothing in the program branches on them.
bool RepaintObjectHandlerBound();   // Bauteil.h: SetRepaintObjectHandler
bool OptionsDialogFactoryBound();   // Props.h: SetOptionsDialogFactory
bool SimStopPosterBound();          // SimStopRequest.h: SetSimStopPoster
bool FPElementHintProviderBound();  // GrundBT.h: SetFPElementHintProvider
bool HardwareResolverBound();       // Registry.h: SetHardwareResolver
