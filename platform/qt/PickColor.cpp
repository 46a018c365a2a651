/*
 * Lets the user pick a colour and keeps sixteen custom colours in a small text file between calls.
 * PickColor loads the list, or takes white for all, hands it with the start colour to the
 * installed chooser or the Qt dialog, and writes it back only when a colour was chosen. Colours
 * travel as integers with red in the low byte and become QColor just at the dialog's edge.
 */
#include "platform/qt/PickColor.h"

#include <QApplication>
#include <QColorDialog>
#include <strings.h>

#include <cctype>
#include <cstdio>

#include "platform/Files.h"
#include "platform/Graphics.h"

namespace {
TColorChooser g_chooser;

std::optional<std::int32_t> RunColorDialog(std::int32_t start, TCustomColors& custom) {
  // The dialog's custom colours are static and shared by all QColorDialogs, so they are loaded
  // before it opens and read back after OK; Cancel leaves `custom` as it was.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, TColorToQColor(custom[static_cast<std::size_t>(i)]));
  QColorDialog dlg(TColorToQColor(start), QApplication::activeWindow());
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  for (int i = 0; i < 16; ++i) custom[static_cast<std::size_t>(i)] = QColorToTColor(QColorDialog::customColor(i));
  return QColorToTColor(dlg.selectedColor());
}

// Files from elsewhere are untrusted; a custom-colour list is a few hundred bytes.
constexpr std::size_t kMaxFile = 64 * 1024;
}  // namespace

QColor TColorToQColor(std::int32_t c) {
  TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

std::int32_t QColorToTColor(const QColor& q) {
  QColor c = q.toRgb();
  // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023, or 0x0080FF.
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void SetColorChooser(TColorChooser chooser) { g_chooser = std::move(chooser); }

std::string CustomColorsFile() { return files::SettingsDir() + "Colors.dat"; }

TCustomColors DefaultCustomColors() {
  TCustomColors c;
  c.fill(0xFFFFFF);
  return c;
}

std::optional<TCustomColors> LoadCustomColors() {
  auto path = files::FindNoCase(files::SettingsDir(), "Colors.dat");
  if (!path) return std::nullopt;
  auto data = files::ReadAll(*path);
  if (!data || data->size() > kMaxFile) return std::nullopt;
  TCustomColors colours = DefaultCustomColors();
  std::string text(data->begin(), data->end());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // "Color" + letter + "=" + hexadecimal digits
    if (line.size() < 8) continue;
    // "ColorB=0000FF" passes with index 1 and the value 255, which is pure red.
    if (strncasecmp(line.c_str(), "Color", 5) != 0 || line[6] != '=') continue;
    int index = std::toupper(static_cast<unsigned char>(line[5])) - 'A';
    if (index < 0 || index > 15) continue;
    std::string hex = line.substr(7);
    // Eight digits are the most that fit the 32 bits of v; the mask below then drops the top byte.
    if (hex.empty() || hex.size() > 8) continue;
    bool ok = true;
    std::uint32_t v = 0;
    for (char ch : hex) {
      int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
              : (std::toupper(static_cast<unsigned char>(ch)) >= 'A' && std::toupper(static_cast<unsigned char>(ch)) <= 'F')
                  ? std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10
                  : -1;
      if (d < 0) { ok = false; break; }
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (ok) colours[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(v & 0xFFFFFF);
  }
  return colours;
}

bool SaveCustomColors(const TCustomColors& colours) {
  std::string text;
  char line[32];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(line, sizeof line, "Color%c=%06X\r\n", 'A' + i,
                  static_cast<unsigned>(colours[static_cast<std::size_t>(i)]) & 0xFFFFFFu);
    text += line;
  }
  // A file found under another letter case is overwritten under its own name, so no second one
  // appears beside it.
  auto existing = files::FindNoCase(files::SettingsDir(), "Colors.dat");
  return files::WriteAllAtomic(existing ? *existing : CustomColorsFile(), text);
}

std::int32_t PickColor(std::int32_t colour) {
  TCustomColors custom = LoadCustomColors().value_or(DefaultCustomColors());
  auto chosen = g_chooser ? g_chooser(colour, custom) : RunColorDialog(colour, custom);
  if (!chosen) return colour;
  SaveCustomColors(custom);
  return *chosen;
}
