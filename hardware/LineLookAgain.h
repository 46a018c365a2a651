#pragma once
// The one rule by which a line the run could not take is looked for again, whichever kind holds
// it (the shared port, a class's own handle).
#include <string>

#include "platform/devices/SerialRefusal.h"

// A line the run wants and could not take - a number or a port chosen during the run, a line lost
// and tried again - is looked for again by its name on the run's tick until it is taken or the run
// ends, whatever refused it: another program the note asks the user to quit may be quit, an
// adapter plugged in, the rights mended, all while the run goes on. Both kinds of line (the shared
// port, a class's own handle) go by this one rule: line is the object that holds it, r what the
// open met. The line's one note says the refusal now, and "back" when it is taken; the next look
// is a second away, on the tick, never in a step.
void LookForLineAgain(const void* line, int com, const serial::TOpenRefusal& r);
// Nothing behind the name (a link that is gone, a node unplugged): waited for, not refused.
bool LineWaitedFor(const serial::TOpenRefusal& r);
// What the line's note says after a look that opened nothing (LineLostText or LineRefusedText).
std::string RefusedLineNote(int com, const std::string& path, const std::string& at, const serial::TOpenRefusal& r);
