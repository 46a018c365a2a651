#pragma once
// What a device has to tell the user, and the report of a COM line that takes nothing.
#include <string>

// During a run (its start, its steps and its stop) one line of the run's notes under the
// component's name (the caption where no component is named), once per cause and run, since a
// box would hold every device and all logic until it is clicked; outside a run (a settings
// dialog) a box with the caption.
void ReportDevice(const std::string& caption, const std::string& text, bool error = false);

// Installs the hardware layer's report of a COM line that takes nothing (installed at program
// start; a test that put its own in place puts it back).
void InstallSerialDropReport();
