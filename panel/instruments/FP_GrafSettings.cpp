// The Y(t) recorder element's settings dialog, its record in the project, its run-time values
// and its web page.
#include <QComboBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Props.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/web/FP_Web.h"
#include "panel/InputCommon.h"
#include "panel/instruments/FP_Graf.h"
#include "platform/IniFile.h"
#include "platform/qt/QtStrings.h"

namespace {

// The record stores the unit in a fixed 11-byte field, one length byte plus these 10 characters.
// Changing the value alone would no longer fit the arrays in writeToStream and ReadGrafRecord.
constexpr int kYRangeUnitMax = 10;

// Cuts by bytes; a shorter unit passes unchanged. The memcpy in writeToStream relies on this limit
// to stay inside its field.
std::string Cut10(const std::string& s) { return s.substr(0, std::min<std::size_t>(s.size(), kYRangeUnitMax)); }

// A range or window bound from the record or the dialog: a value the graph cannot show is no
// setting, so it keeps what was there.
double Finite(double v, double old) { return std::isfinite(v) ? v : old; }

}  // namespace

// ---- settings dialog --------------------------------------------------------------------------

int TFPGraf::Eigenschaften() {
  // The rows edit local copies, and the members take them over only after mrOK, so Cancel leaves
  // those settings alone. Hint, the hotkeys and Einstellbar are handed to the rows directly and
  // are not copied back below.
  TOptionsDialog& dlg = OptionsDialog();
  TPropRows& rows = dlg.Rows();
  dlg.SetCaption(Hint);
  dlg.SetHelpContext(0);
  std::string low = FloatToText(YRangeLow), high = FloatToText(YRangeHigh);
  std::string unit = YRangeUnit;
  std::int32_t tb = TimebaseIndex;
  // The list has two entries for modes 1 and 2, so the index is the mode minus one: mode 2 shows
  // entry 1 and is stored as 2 again. Mode 0 has no entry; it shows as entry 0 and becomes mode 1
  // on OK.
  std::int32_t display = std::clamp(static_cast<int>(graf_->TimeMode()) - 1, 0, 1);
  std::string window = FloatToText(static_cast<double>(TimeWindow));
  std::int32_t colours[kYtChannels], widths[kYtChannels];
  for (int i = 0; i < kYtChannels; ++i) {
    colours[i] = graf_->Kurven[static_cast<std::size_t>(i)]->PenColor;
    widths[i] = graf_->Kurven[static_cast<std::size_t>(i)]->PenWidth;
  }
  // One text colour serves both labels and both scales; the Y label's colour stands for all four.
  std::int32_t back = HintergrundFarbe(), grid = graf_->Raster->GridColor, zero = graf_->Raster->ZeroLineColor,
               text = graf_->YLabel->Font.Color();
  bool soft = graf_->SoftScroll, autoZoom = graf_->AutoZoom, overwrite = OverwriteFile;
  std::string prefix = ExportPrefix, import = ImportFile;

  rows.AddCaptionProp(Translate("Bereich"));
  rows.AddRangeProp(Translate("Bereich"), low, 0, high);
  rows.AddEditProp(Translate("Einheit"), unit, 64, kYRangeUnitMax);
  rows.AddCaptionProp(Translate("Zeitbasis"));
  rows.AddComboProp(Translate("Abtastrate"), tb, 120, YtTimeBaseTexts());
  rows.AddComboProp(Translate("Anzeige"), display, 120, {Translate("Relativ"), Translate("Absolut")});
  rows.AddEditProp(Translate("Zeitfenster") + " [s]", window, 64, 10);
  rows.AddCaptionProp(Translate("Farbe"));
  for (int i = 0; i < kYtChannels; ++i) rows.AddColorProp(Translate("Kanal") + " " + std::to_string(i + 1), colours[i]);
  rows.AddCaptionProp(Translate("Stiftbreite"));
  for (int i = 0; i < kYtChannels; ++i)
    rows.AddSpinProp(Translate("Kanal") + " " + std::to_string(i + 1), widths[i], 64, 10, 0);
  rows.AddCaptionProp(Translate("Farbe"));
  rows.AddColorProp(Translate("Hintergrund"), back);
  rows.AddColorProp(Translate("Raster"), grid);
  rows.AddColorProp(Translate("Nulllinien"), zero);
  rows.AddColorProp(Translate("Text"), text);
  rows.AddCaptionProp(Translate("Export"));
  rows.AddEditProp(Translate("Dateipr\xE4" "fix"), prefix, 120, 0);
  rows.AddCheckProp(Translate("Datei \xFC" "berschreiben"), overwrite);
  rows.AddCaptionProp(Translate("Import"));
  rows.AddFileProp(Translate("Datei"), import, "GRF", "Graph (*.GRF)|*.GRF", 200, 0);
  rows.AddCaptionProp(Translate("Hotkeys"));
  for (std::size_t i = 0; i < Hotkeys.size(); ++i)
    rows.AddHotkeyProp(Translate("Hotkey") + " " + std::to_string(i + 1), *Hotkeys[i], ActionNames.get());
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddCheckProp("Soft-Scrolling", soft);
  rows.AddCheckProp("Auto-Zoom", autoZoom);
  rows.AddEditProp(Translate("Hinweistext"), Hint, 200, 0);
  if (userEdit) rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), Einstellbar);
  const int result = dlg.ShowModal();
  if (result != mrOK) return result;

  // Reverses the shift made when the list index was set up: entry 0 gives mode 1, entry 1 gives
  // mode 2.
  graf_->SetTimeMode(static_cast<TTimeMode>(std::clamp(display, 0, 1) + 1));
  // The time base is applied only when the choice really changed and lies within the 20 entries;
  // otherwise OK leaves index and sampling as they are.
  if (tb != TimebaseIndex && tb >= 0 && tb <= 19) {
    TimebaseIndex = tb;
    ApplyTimeBase();
  }
  YRangeUnit = Cut10(unit);
  // Each bound falls back separately: if only the upper text yields a non-finite number, the new
  // lower bound is still taken.
  YRangeLow = Finite(TextToFloat(low), YRangeLow);
  YRangeHigh = Finite(TextToFloat(high), YRangeHigh);
  TimeWindow = Finite(TextToFloat(window), static_cast<double>(TimeWindow));
  for (int i = 0; i < kYtChannels; ++i) {
    graf_->Kurven[static_cast<std::size_t>(i)]->PenColor = colours[i];
    // Same limits as in ReadGrafRecord, so a width accepted here comes back unchanged from the
    // record.
    graf_->Kurven[static_cast<std::size_t>(i)]->PenWidth = std::clamp(widths[i], 0, 10);
  }
  if (back != HintergrundFarbe()) SetHintergrundFarbe(back);
  graf_->Raster->GridColor = grid;
  graf_->Raster->ZeroLineColor = zero;
  // All four text colours are set together because the record keeps only the Y label's and gives
  // it to the others on reading.
  graf_->YLabel->Font.SetColor(text);
  graf_->XLabel->Font.SetColor(text);
  graf_->XScale->TextColor = text;
  graf_->YScale->TextColor = text;
  graf_->SoftScroll = soft;
  graf_->AutoZoom = autoZoom;
  ExportPrefix = prefix;
  OverwriteFile = overwrite;
  ImportFile = import;
  graf_->YLabel->SetCaption(YRangeUnit);
  // Must follow the assignments of range and time window; earlier, the members would still hold
  // the old values.
  ApplyZoomOfSettings();
  RepaintGraph();
  return result;
}

// ---- stream record ------------------------------------------------------------------------------

void TFPGraf::writeToStream(TWriter& w) {
  // The fields carry no names or tags, so ReadGrafRecord must read them in exactly this order and
  // with the same types. A new field belongs at the end, read only from a new version number on.
  TFP_Element::writeToStream(w);
  // Clamped before narrowing to 16 bits: a width of 40000 would otherwise wrap to -25536.
  w.RawI16(static_cast<std::int16_t>(std::clamp(width(), 0, 32767)));
  w.RawI16(static_cast<std::int16_t>(std::clamp(height(), 0, 32767)));
  // Real48 is the six-byte Pascal format with about 11 significant digits, so these values can
  // come back slightly rounded.
  w.RawReal48(SampleInterval);
  w.RawReal48(YRangeLow);
  w.RawReal48(YRangeHigh);
  // Length-prefixed text in a fixed field: "mV" is written as 2, 'm', 'V' and eight zero bytes.
  // The zero fill keeps the unused bytes defined.
  std::uint8_t unit[11] = {};
  const std::string u = Cut10(YRangeUnit);
  unit[0] = static_cast<std::uint8_t>(u.size());
  std::memcpy(unit + 1, u.data(), u.size());
  w.Raw(unit, sizeof unit);
  w.RawU8(graf_->SoftScroll ? 1 : 0);
  w.RawI16(static_cast<std::int16_t>(TimebaseIndex));
  w.Boolean(graf_->AutoZoom);
  // The number of curves is not stored. The reader loops over its own curves, so a different count
  // would shift everything after this point.
  for (TKurve* k : graf_->Kurven) w.Integer(k->PenColor);
  w.Integer(graf_->Raster->GridColor);
  w.Integer(graf_->Raster->ZeroLineColor);
  w.Integer(graf_->YLabel->Font.Color());
  for (TKurve* k : graf_->Kurven) w.Integer(k->PenWidth);
  w.String(ExportPrefix);
  w.String(ImportFile);
  w.Boolean(OverwriteFile);
  w.Boolean(controlsVisible_);
  // Stores the mode itself, 0 to 2, not the dialog's list index.
  w.Integer(graf_->TimeMode());
  // ReadGrafRecord unpacks this block field by field, from PrintOrigin to the comment lines, so
  // both sides must change together.
  graf_->WritePrintSettings(w);
  w.Float(TimeWindow);
}

void TFPGraf::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  ReadGrafRecord(r, version);
}

void TFPGraf::ReadGrafRecord(TReader& r, int version) {
  // Only the low byte is compared: 0x0129 counts as version 41.
  const int v = version & 0xFF;
  // Declarators are evaluated left to right, so the width is read before the height, as written.
  // As arguments of one call, the two reads would have no fixed order.
  const int w = r.RawI16(), h = r.RawI16();
  const double interval = r.RawReal48();
  const double low = r.RawReal48(), high = r.RawReal48();
  std::uint8_t unit[11];
  r.Raw(unit, sizeof unit);
  const bool soft = r.RawU8() != 0;
  int tb = r.RawI16();
  // Records before version 3 number the time bases six lower: a stored 0 means entry 6, and 13
  // means 19. A stored 14 becomes 20 and is dropped by the range check below.
  if (v < 3) tb += 6;
  // Zero, negative, infinite or NaN intervals are ignored and the current one stays.
  SampleInterval = interval > 0 && std::isfinite(interval) ? interval : SampleInterval;
  YRangeLow = Finite(low, YRangeLow);
  YRangeHigh = Finite(high, YRangeHigh);
  // The length byte comes from the record and may be anything up to 255; the cap keeps the read
  // inside the 11-byte field.
  YRangeUnit.assign(reinterpret_cast<const char*>(unit + 1), std::min<int>(unit[0], kYRangeUnitMax));
  graf_->SoftScroll = soft;
  // An index beyond the list is kept out; the interval read stays.
  if (tb >= 0 && tb <= 19) TimebaseIndex = tb;
  graf_->YLabel->SetCaption(YRangeUnit);
  ApplyTimeBase();
  resize(ClampRecordSize(w), ClampRecordSize(h));
  // Older records end before these fields. Reading them anyway would consume bytes that belong to
  // whatever follows, so the element keeps its present values.
  if (v >= 40) {
    graf_->AutoZoom = r.Boolean();
    for (TKurve* k : graf_->Kurven) k->PenColor = r.Integer();
    graf_->Raster->GridColor = r.Integer();
    graf_->Raster->ZeroLineColor = r.Integer();
    const TColor text = r.Integer();
    graf_->YLabel->Font.SetColor(text);
    graf_->XLabel->Font.SetColor(text);
    graf_->XScale->TextColor = text;
    graf_->YScale->TextColor = text;
    for (TKurve* k : graf_->Kurven) k->PenWidth = std::clamp<std::int32_t>(r.Integer(), 0, 10);
    ExportPrefix = r.String();
    const std::string import = r.String();
    // An empty name means no import file and is not looked up.
    ImportFile = import.empty() ? import : FindDataFile(import);
    OverwriteFile = r.Boolean();
    SetBedienteilSichtbar(r.Boolean());
    const int mode = r.Integer();
    // Checked before the cast; a mode such as 3 becomes tmZeit.
    graf_->SetTimeMode(mode >= 0 && mode <= 2 ? static_cast<TTimeMode>(mode) : tmZeit);
    graf_->PrintOrigin.X = r.Integer();
    graf_->PrintOrigin.Y = r.Integer();
    graf_->PreviewOffset.X = r.Integer();
    graf_->PreviewOffset.Y = r.Integer();
    // Must be read and clamped before the scale, whose fallback is computed from this position.
    graf_->ZoomPosition = std::clamp<std::int32_t>(r.Integer(), 0, 200);
    const double scale = static_cast<double>(r.Float());
    // NaN fails both comparisons, so it takes the fallback just like zero, a negative scale or one
    // above 100.
    graf_->PrintScale = scale > 0 && scale <= 100 ? scale : TGraf::PrintScaleOfPosition(graf_->ZoomPosition);
    graf_->Headline = r.String();
    graf_->PrintBlackWhite = r.Boolean();
    graf_->PrintCentred = r.Boolean();
    graf_->PrintBackground = r.Boolean();
    graf_->PrinterIndex = r.Integer();
    graf_->PrintOrientation = r.Integer() == 1 ? 1 : 0;
    const std::int32_t n = r.Integer();
    // Each line takes at least two bytes of the record; more lines than bytes left is damage.
    if (n < 0 || static_cast<std::uint64_t>(n) > r.Remaining() / 2) throw StreamError(StreamError::InvalidValue);
    // Cleared only once the count has been accepted, so a bad count leaves the old comments in
    // place.
    graf_->Comments.clear();
    for (std::int32_t i = 0; i < n; ++i) graf_->Comments.push_back(r.String());
  }
  if (v >= 41) {
    const double window = static_cast<double>(r.Float());
    // An unusable window becomes 0 here, whereas the dialog keeps the previous one. A version 40
    // record leaves the window untouched.
    TimeWindow = window >= 0 && std::isfinite(window) ? window : 0;
  }
  ApplyZoomOfSettings();
  RepaintGraph();
}

// ---- run-time values ------------------------------------------------------------------------------

void TFPGraf::EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) {
  // Prefix and element name form the section, so elements sharing a prefix need distinct names to
  // keep their values apart.
  const std::string s = prefix + "." + ElementName;
  // These seven keys must match the list checked in EinstellungenLaden; a key missing here would
  // make that check fail.
  ini.WriteFloat(s, "yRangeLow", YRangeLow);
  ini.WriteFloat(s, "yRangeHigh", YRangeHigh);
  ini.WriteString(s, "yRangeUnit", YRangeUnit);
  ini.WriteInteger(s, "TimebaseIndex", TimebaseIndex);
  ini.WriteBool(s, "Softscroll", graf_->SoftScroll);
  ini.WriteBool(s, "Autozoom", graf_->AutoZoom);
  ini.WriteBool(s, "Controls", controlsVisible_);
}

bool TFPGraf::EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) {
  const std::string s = prefix + "." + ElementName;
  // A pure query: it needs all seven keys, changes nothing and does not use up
  // SkipNextSettingsLoad.
  if (checkOnly) {
    for (const char* k : {"yRangeLow", "yRangeHigh", "yRangeUnit", "TimebaseIndex", "Softscroll", "Autozoom", "Controls"})
      if (!ini.ValueExists(s, k)) return false;
    return true;
  }
  // The playback file loaded before the run holds the view; this load gives way once.
  if (SkipNextSettingsLoad) {
    // Cleared by the first real load, which reports success without reading any value; the next
    // load works normally.
    SkipNextSettingsLoad = false;
    return true;
  }
  // A missing key yields the current value through the default, and a non-finite one is replaced
  // by it, so partial settings can be loaded.
  YRangeLow = Finite(ini.ReadFloat(s, "yRangeLow", YRangeLow), YRangeLow);
  YRangeHigh = Finite(ini.ReadFloat(s, "yRangeHigh", YRangeHigh), YRangeHigh);
  YRangeUnit = Cut10(ini.ReadString(s, "yRangeUnit", YRangeUnit));
  const int tb = ini.ReadInteger(s, "TimebaseIndex", TimebaseIndex);
  if (tb >= 0 && tb <= 19) TimebaseIndex = tb;
  graf_->SoftScroll = ini.ReadBool(s, "Softscroll", graf_->SoftScroll);
  graf_->AutoZoom = ini.ReadBool(s, "Autozoom", graf_->AutoZoom);
  SetBedienteilSichtbar(ini.ReadBool(s, "Controls", controlsVisible_));
  ApplyTimeBase();
  graf_->YLabel->SetCaption(YRangeUnit);
  // Only the Y range changes; the present X limits are passed back so that the visible time
  // section stays.
  graf_->SetZoom(static_cast<double>(graf_->Raster->XMin), static_cast<double>(graf_->Raster->XMax), YRangeLow,
                 YRangeHigh);
  RepaintGraph();
  return true;
}

// ---- web ------------------------------------------------------------------------------------------

void TFPGraf::WriteHtmlPage(std::vector<std::string>& lines) {
  WriteHtmlTitle(lines);
  lines.push_back("</BR>");
  lines.push_back("<form action=\"/Submit\">");
  // The letter 'T' is what WebSetValue looks for at the start of the submitted text.
  WriteHtmlSelect(lines, bar_->TB_Combo->width(), YtTimeBaseTexts(), bar_->TB_Combo->currentIndex(),
                  LossyFromQ(bar_->TB_Combo->toolTip()), 'T');
  lines.push_back("</BR>");
  lines.push_back(HtmlSubmitButton());
  lines.push_back("</form>");
}

void TFPGraf::WriteHtmlBody(std::vector<std::string>& lines) { WriteHtmlMap(lines); }

void TFPGraf::WriteHtmlMap(std::vector<std::string>& lines) {
  SaveWebSnapshot();
  // Also has to open the map element, which is closed at the end of this method.
  WriteHtmlMapImage(lines);
  if (controlsVisible_) {
    // The codes must agree with the switch in WebAction, which turns each one back into its
    // button.
    const std::pair<QToolButton*, int> areas[] = {
        {bar_->SB_Start, 6},      {bar_->SB_Stop, 7},      {bar_->SB_Play, 13},     {bar_->SB_ZoomPlus, 4},
        {bar_->SB_ZoomMinus, 5},  {bar_->sb_ZoomReset, 3}, {bar_->SB_ZoomAll, 11},  {bar_->sb_PagePlus, 10},
        {bar_->sb_PageMinus, 9},  {bar_->sb_ZoomXPlus, 14}, {bar_->sb_ZoomXMinus, 15}};
    // isVisibleTo asks whether the button would show if the element did, so the areas are also
    // right while the element itself is off screen.
    for (const auto& [b, code] : areas)
      if (b->isVisibleTo(this)) lines.push_back(HtmlAreaRect(code, ChildRect(b), LossyFromQ(b->toolTip())));
  }
  // Outside the condition above, so the toggle button stays reachable while the control bar is
  // hidden.
  lines.push_back(HtmlAreaRect(16, ChildRect(toggle_), LossyFromQ(toggle_->toolTip())));
  // Covers the whole element and must come last: where areas of an image map overlap, the first
  // one wins. Code 1 has no button and goes to the base class in WebAction.
  lines.push_back(HtmlAreaRect(1, TRect{0, 0, width(), height()}, Hint));
  lines.push_back("</map>");
}

void TFPGraf::WebAction(int code) {
  QToolButton* b = nullptr;
  switch (code) {
    case 3: b = bar_->sb_ZoomReset; break;
    case 4: b = bar_->SB_ZoomPlus; break;
    case 5: b = bar_->SB_ZoomMinus; break;
    case 6: b = bar_->SB_Start; break;
    case 7: b = bar_->SB_Stop; break;
    case 9: b = bar_->sb_PageMinus; break;
    case 10: b = bar_->sb_PagePlus; break;
    case 11: b = bar_->SB_ZoomAll; break;
    case 13: b = bar_->SB_Play; break;
    case 14: b = bar_->sb_ZoomXPlus; break;
    case 15: b = bar_->sb_ZoomXMinus; break;
    case 16: b = toggle_; break;
    default: TFP_Element::WebAction(code); return;
  }
  // Takes the same path as a local mouse click; Qt ignores click() on a disabled button, so the
  // web page cannot trigger a command that is disabled on the panel.
  b->click();
}

void TFPGraf::WebSetValue(const std::string& text) {
  // "T7" selects entry 7. A "T" without a number after it selects entry 0; text with another first
  // letter only causes a repaint.
  if (!text.empty() && text[0] == 'T') {
    int n = 0;
    const std::string digits = text.substr(1);
    char* end = nullptr;
    const long v = std::strtol(digits.c_str(), &end, 10);
    // Clamped while still a long, so a huge number cannot wrap into a valid index when narrowed.
    // The limits lie one step outside the list: "T500" gives 20 and "T-5" gives -1, both still
    // recognisable as out of range.
    if (end != digits.c_str()) n = static_cast<int>(std::clamp<long>(v, -1, 20));
    SelectTimeBase(n);
  }
  update();
}
