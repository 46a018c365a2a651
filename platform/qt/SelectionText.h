#pragma once
// The text another program holds on an X11 selection (CLIPBOARD, PRIMARY), asked for over a
// display connection of its own, so that the thread that asks can be any but the window's.
#include <QString>
#include <chrono>
#include <functional>

namespace textpaste {

// What an owner's answer gave.
struct Fetched {
  enum Kind { Text, Nothing, NoAnswer } kind = NoAnswer;
  QString text;
};

// Asks the owner of the selection named `selectionName` for its text as UTF8_STRING and,
// refused, as STRING. Gives up after `limit` or as soon as `stop` says so (NoAnswer). Nothing
// when there is no owner, it has no text, or its text is more than a field takes. Without X11,
// NoAnswer.
Fetched FetchSelectionText(const char* selectionName, std::chrono::milliseconds limit, const std::function<bool()>& stop);

}  // namespace textpaste
