// String splitter, number formatter and the text display component.
#include <cstdio>
#include "components/BoundSeams.h"

#include "components/strings/Strings.h"
#include "core/Props.h"
#include "core/Registry.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "platform/Ansi.h"
#include "platform/Canvas.h"

// Cuts a text at a separator, turns a number into text and writes a text to a front panel element.
// The splitter and the formatter derive their outputs from input 0 in Calculate; their settings
// are edited in Eigenschaften and stored behind the base record, so writeToStream and
// readFromStream must keep the same order. The display has no output: Calculate, SimStart and
// SimStop reach its element through gDisplay, which SetTextDisplayAccess has to fill first, and
// until then they do nothing.
KEL_REGISTER_CLASS(TBTStrParts);
KEL_REGISTER_CLASS(TBTStrFormat);
KEL_REGISTER_CLASS(TBTStrDisplay);

// ---- splitter ---------------------------------------------------------------------------------

TBTStrParts::TBTStrParts() : TBTStrOp("$Part", "PART", 1, -1) {
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(4);
}

std::string TBTStrParts::BiboName() const { return "$Part"; }
void TBTStrParts::NameInputs() { strings::NamePins(Inputs(), {"$"}); }

// Part k sits at list index n - k, so the last output carries part 1.
void TBTStrParts::NameOutputs() {
  int n = OutputCount();
  for (int k = 1; k <= n; ++k) Output(n - k).SetName("$" + std::to_string(k));
}

// Each pass cuts the next part off the front of rest and drops the separator behind it. With ";"
// and four outputs, "a;b;c;d;e" puts a on output 3, b on 2, c on 1 and d on 0; e is then still in
// rest, so output 0 is rewritten as "d;e". For "a;b" the third and fourth pass find rest empty and
// write empty texts, which clears what an earlier step left there.
void TBTStrParts::Calculate() {
  std::string rest = GetInputString(0);
  const char sep = static_cast<char>(Separator);
  int n = OutputCount();
  std::string part;
  for (int k = 1; k <= n; ++k) {
    std::size_t p = rest.find(sep);
    if (p == std::string::npos) {
      part = rest;
      rest.clear();
    } else {
      part = rest.substr(0, p);
      rest.erase(0, p + 1);
    }
    SetOutputString(n - k, part);
  }
  // The last part carries the whole remainder from its own part on.
  if (!rest.empty()) SetOutputString(0, part + sep + rest);
}

int TBTStrParts::Eigenschaften() {
  std::vector<std::string> seps, counts;
  // The list position equals the character code, which lets the combo index serve as the separator
  // without a lookup: entry 59 reads "$3B - ;".
  for (int code = 0; code < 256; ++code) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%02X - ", code);
    seps.push_back(std::string(hex) + static_cast<char>(code));
  }
  for (int i = 2; i <= 16; ++i) counts.push_back(std::to_string(i));
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(35010);
  TPropRows& rows = dlg.Rows();
  std::int32_t code = Separator;
  rows.AddComboProp(Translate("Trennzeichen"), code, 64, seps);
  // Index 0 stands for two outputs, so four outputs are index 2 and sixteen are index 14. Outside
  // design time no row is bound to this value, and the call after ShowModal sets the present count
  // again.
  std::int32_t countIndex = OutputCount() - 2;
  bool design = strings::DesignTime();
  std::string label = GetLabel();
  if (design) {
    rows.AddComboProp(Translate("Ausgänge"_a), countIndex, 64, counts);
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  int result = dlg.ShowModal();
  if (countIndex >= 0 && countIndex <= 14) SetOutputCount(countIndex + 2);
  if (code >= 0 && code <= 255) Separator = static_cast<unsigned char>(code);
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBTStrParts::writeToStream(TWriter& w) {
  TBTStrOp::writeToStream(w);
  w.Integer(Separator);
}

void TBTStrParts::readFromStream(TReader& r, int fileVersion) {
  TBTStrOp::readFromStream(r, fileVersion);
  // The combo list in Eigenschaften covers 2 to 16 outputs, so a stored count outside that range
  // would have no entry there.
  if (OutputCount() < 2 || OutputCount() > 16) throw StreamError(StreamError::InvalidValue);
  std::int32_t code = r.Integer();
  // A separator is one byte; anything else is a damaged record.
  if (code < 0 || code > 255) throw StreamError(StreamError::InvalidValue);
  Separator = static_cast<unsigned char>(code);
}

// ---- number formatter -------------------------------------------------------------------------

TBTStrFormat::TBTStrFormat() : TBTStrOp("$FMT", "FMT", 1, 1) {
  HasOptions = true;
  SetInputCount(1);
  SetOutputCount(1);
}

std::string TBTStrFormat::BiboName() const { return "$Format"; }
void TBTStrFormat::NameInputs() { strings::NamePins(Inputs(), {"V"}); }
void TBTStrFormat::NameOutputs() { strings::NamePins(Outputs(), {"$"}); }

void TBTStrFormat::Calculate() { SetOutputString(0, Format.FormatValue(GetInputValue(0))); }

int TBTStrFormat::Eigenschaften() {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(GetLabel());
  dlg.SetHelpContext(35010);
  TPropRows& rows = dlg.Rows();
  // Format goes to the row itself, not by way of a local as the label does, so no step after
  // ShowModal takes it over.
  rows.AddFormatProp(Translate("Format"), Format);
  bool design = strings::DesignTime();
  std::string label = GetLabel();
  if (design) {
    rows.AddCaptionProp(Translate("Optionen"));
    rows.AddEditProp(Translate("Name"), label, 120, 0);
    rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), RuntimeAdjustable);
  }
  int result = dlg.ShowModal();
  if (design && label != GetLabel()) SetLabel(label);
  return result;
}

void TBTStrFormat::writeToStream(TWriter& w) {
  TBTStrOp::writeToStream(w);
  Format.writeToStream(w);
}

void TBTStrFormat::readFromStream(TReader& r, int fileVersion) {
  TBTStrOp::readFromStream(r, fileVersion);
  Format.readFromStream(r);
}

// ---- text display -----------------------------------------------------------------------------

namespace {
// One set of access functions shared by all displays; setting it again replaces it for each of
// them.
TTextDisplayAccess gDisplay;
}

void SetTextDisplayAccess(const TTextDisplayAccess& access) { gDisplay = access; }
bool TextDisplayAccessBound() { return gDisplay.GetText != nullptr && gDisplay.SetText != nullptr; }

TBTStrDisplay::TBTStrDisplay() {
  FPElementClass = "TTDisplay";
  Prefix = "$DSP";
  HelpContext = 18042;
  SetInputCount(1);
  SetOutputCount(0);
}

std::string TBTStrDisplay::BiboName() const { return strings::ByLanguage("$Display", "$Display", "$Afficheur"); }
void TBTStrDisplay::NameInputs() { strings::NamePins(Inputs(), {"$"}); }

void TBTStrDisplay::Calculate() {
  // Without an element or with either function unset the step ends here, before the input is read.
  if (!FPElement || !gDisplay.GetText || !gDisplay.SetText) return;
  std::string t = GetInputString(0), shown;
  // The element repaints on every write: write only a changed text.
  if (gDisplay.GetText(*FPElement, shown) && shown != t) gDisplay.SetText(*FPElement, t);
}

// Puts a placeholder on the element until Calculate writes the first differing text. The text read
// into shown is not used; the read's return value decides whether the element is written.
void TBTStrDisplay::SimStart() {
  std::string shown;
  if (FPElement && gDisplay.GetText && gDisplay.SetText && gDisplay.GetText(*FPElement, shown))
    gDisplay.SetText(*FPElement, "$String");
}

// A stop shows what the display showed before the start, as the other text and number displays
// do, and not the start's placeholder.
void TBTStrDisplay::SimStop() {
  std::string shown;
  if (FPElement && gDisplay.GetText && gDisplay.SetText && gDisplay.GetText(*FPElement, shown))
    gDisplay.SetText(*FPElement, Translate("Text"));
}

// Draws over what TBTFront::Paint has drawn, so the base call must stay first. The box is placed
// around the centre of Body, 35 to each side, 32 up and 6 down.
void TBTStrDisplay::Paint(Canvas& c) {
  TBTFront::Paint(c);
  int cx = Body.Left + (Body.Right - Body.Left) / 2, cy = Body.Top + (Body.Bottom - Body.Top) / 2;
  c.Pen.SetStyle(psSolid);
  c.Pen.SetWidth(2);
  c.Pen.SetColor(Selected ? clRed : clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Selected ? clRed : 0x808080);
  c.Rectangle(cx - 35, cy - 32, cx + 35, cy + 6);
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(25);
  c.Font.SetStyle(fsBold);
  c.Font.SetOrientation(0);
  c.Font.SetColor(0xC0C0C0);
  // A clear brush keeps the text from painting its own background over the box; the solid brush
  // and plain font are set again at the end for whatever is drawn next.
  c.Brush.SetStyle(bsClear);
  c.TextOut(cx - 23, cy - 26, "$STR");
  c.Font.SetStyle(0);
  c.Brush.SetStyle(bsSolid);
}

void TBTStrDisplay::readFromStream(TReader& r, int fileVersion) {
  TBTFront::readFromStream(r, fileVersion);
  // Calculate reads input 0, so a record with another pin count is refused on loading.
  if (InputCount() != 1 || OutputCount() != 0) throw StreamError(StreamError::InvalidValue);
}
