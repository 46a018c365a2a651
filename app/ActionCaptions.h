#pragma once
// A menu command added from outside the main window's command table keeps its captions
// (German, English, French; a QStringList) in this property of its action, and a switch of
// language applies them with the window's own commands.
inline constexpr const char* kCaptionsProperty = "kelCaptions";
