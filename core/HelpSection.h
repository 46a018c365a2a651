#pragma once
// Help at one class's section of a page that several classes share (their help context).
#include <string>

// The section named by the class (its stored class name) on the page of the context.
void ShowHelpSection(int context, const std::string& section);

class TBauteil;
// Help on a component, from wherever the user asks for it (the board, F1, the library strip):
// its class's section, a hardware component's that of its device class.
void ShowComponentHelp(const TBauteil& c);
