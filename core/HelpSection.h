#pragma once
// Help at one class's section of a page that several classes share (their help context).
#include <string>

// The section named by the class (its stored class name) on the page of the context.
void ShowHelpSection(int context, const std::string& section);
