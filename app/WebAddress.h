#pragma once
// A web address the program itself offers (its forum, its home page), opened by the desktop's
// opener. Where no browser is set up the user is told so in the window, with the address to
// copy; the opener's own complaints never reach the terminal.
#include <string>

class QObject;

// Returns at once; the opener's answer is judged when it comes. owner: what the watch lives
// no longer than (the window the request came from).
void OpenWebAddress(QObject* owner, const std::string& url);
