#pragma once
// A component that ends the run (the simulation stop) asks for it here. The stop itself must
// not run inside the step that asked: it would free the run lists the step is walking. The
// GUI installs a poster that queues the stop on the message queue, so it runs after the step,
// once; without a poster the request stays pending until its owner takes it.
#include <functional>

// Asks for the run to end. A request while one is pending adds nothing.
void RequestSimStop();
// Whether a request waits to be carried out.
bool SimStopPending();
// Takes the pending request (true when there was one); the poster's queued call does this.
bool TakeSimStopRequest();
// Called once for every new request (not for repeats while pending); nullptr removes it.
// Installing or removing it drops a pending request.
void SetSimStopPoster(std::function<void()> poster);
