/*
 * Helpers the analog components call to edit one number in a modal dialog, turn numbers into text
 * and draw centred labels. EditValueDialog hands the value over as text and parses it back once
 * the dialog has closed; CentredText takes its font colour from the selection state.
 */
#include "components/analog/AnalogCommon.h"

#include "components/digital/Optionen.h"
#include "core/Props.h"
#include "core/Publics.h"
#include "core/formats.h"
#include "platform/Canvas.h"

namespace analog {

int EditValueDialog(TIOBauteil& b, const std::string& rowName, Value& v) {
  TOptionsDialog& dlg = OptionsDialog();
  dlg.SetCaption(b.GetLabel());
  dlg.SetHelpContext(b.HelpContext);
  std::string text = ValueToStr(v);
  dlg.Rows().AddEditProp(rowName, text, 64, 0);
  digital::TOptionenSection options;
  options.Add(dlg.Rows(), b);
  int result = dlg.ShowModal();
  v = StrToValue(text);
  options.Apply(b);
  return result;
}

// The qualified call bypasses any override, so a component's own GetHinweistext can call this
// without recursing.
std::string ValueHint(const TGrundBT& b, Value v) { return b.TGrundBT::GetHinweistext() + "\r= " + ValueToStr(v); }

std::string Short(Value v) { return LocalizeDecimal(FloatToGeneral(v, 3, 0)); }

std::int32_t Colour(const TIOBauteil& b) { return b.Selected ? 255 : clBlack; }

void CentredText(Canvas& c, const TIOBauteil& b, int x, int y, int height, const std::string& text, bool middle) {
  c.Font.SetName("ARIAL");
  c.Font.SetHeight(height);
  c.Font.SetStyle(0);
  c.Font.SetOrientation(0);
  c.Font.SetColor(Colour(b));
  c.Brush.SetStyle(bsClear);
  TSize ext = c.TextExtent(text);
  c.TextOut(x - ext.cx / 2, middle ? y - ext.cy / 2 : y, text);
  c.Brush.SetStyle(bsSolid);
}

}  // namespace analog
