#pragma once
// The window state that a started program's first window is asked to take, where the desktop
// lets one program ask it of another's window: on an X11 display through the window manager's
// protocol (iconify, or the maximised state), found by the process id the window carries.
namespace sys {

enum class WindowState { Unchanged, Minimised, Maximised };

// The state a show command of the system asks for (2, 6, 7 minimised; 3 maximised; any other
// leaves the window as the program opens it).
WindowState StateOfShowCommand(int showCommand);

// Waits up to timeoutMs for a top-level window of the process and asks for the state. False
// without an X11 display, without such a window in time, or for Unchanged.
bool SetFirstWindowState(int pid, WindowState state, int timeoutMs);

}  // namespace sys
