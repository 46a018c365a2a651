/*
 * Provides the ground component, a part with a single output and no inputs, and paints its symbol.
 */
#include "components/digital/DigitalCommon.h"
#include "components/digital/Timing.h"
#include "core/Registry.h"
#include "platform/Canvas.h"

KEL_REGISTER_CLASS(TBTMasse);

// No prefix: the ground shows no name on the board.
TBTMasse::TBTMasse() {
  SetOutputCount(1);
  HelpContext = 18525;
}

std::string TBTMasse::BiboName() const { return digital::ByLanguage("Masse", "Ground", "Masse"); }

void TBTMasse::NameOutputs() { digital::NamePins(Outputs(), {""}); }

void TBTMasse::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 0, 1);
}

void TBTMasse::Paint(Canvas& c) {
  TGrundBT::Paint(c);
  int cx = (Body.Left + Body.Right) / 2, cy = (Body.Top + Body.Bottom) / 2;
  std::int32_t color = digital::MarkColor(*this, clBlack);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(color);
  // Stem and bar meet at cy + 6 and form an upside-down T around the body's centre: the stem is 6
  // wide and 30 high, the bar 50 wide and 16 high.
  c.FillRect({cx - 3, cy - 24, cx + 3, cy + 6});
  c.FillRect({cx - 25, cy + 6, cx + 25, cy + 22});
}
