// A program that takes the X11 clipboard and never answers a request for it, as a frozen
// editor or a clipboard bridge that hangs does: whoever asks what the clipboard holds waits in
// vain. Prints "owner" once it holds the clipboard; then sleeps until it is killed.
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, w, CurrentTime);
  XSync(d, False);
  if (XGetSelectionOwner(d, clipboard) != w) return 3;
  printf("owner\n");
  fflush(stdout);
  for (;;) pause();
}
