#pragma once
// The colour picker of every colour field: the platform's colour dialog, opened on a colour,
// with the user's sixteen custom colours kept in "Settings\Colors.dat" across runs.
#include <QColor>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using TCustomColors = std::array<std::int32_t, 16>;

// A colour of the class library (red in the low byte) as a QColor and back. System colours
// (negative values) take the matching colour of the application's palette.
QColor TColorToQColor(std::int32_t colour);
std::int32_t QColorToTColor(const QColor& colour);

// Opens the colour dialog on `colour`; after OK returns the chosen colour and stores the
// custom colours, after Cancel returns `colour` unchanged.
std::int32_t PickColor(std::int32_t colour);

// What PickColor runs in place of the dialog: the start colour and the custom colours (which it
// may change) in, the chosen colour or nullopt (Cancel) out. Tests install their own; an empty
// function restores the platform's dialog.
using TColorChooser = std::function<std::optional<std::int32_t>(std::int32_t start, TCustomColors& custom)>;
void SetColorChooser(TColorChooser chooser);

// "Settings\Colors.dat": one line "ColorA=RRGGBB"-style per custom colour ("Color" + A..P + "="
// + the colour in hexadecimal digits, blue in the high byte as the class library writes it).
std::string CustomColorsFile();
// Reads the file; lines that are no such entry are skipped. Without a file: nullopt.
std::optional<TCustomColors> LoadCustomColors();
bool SaveCustomColors(const TCustomColors& colours);
// The custom colours of a fresh installation: all white.
TCustomColors DefaultCustomColors();
