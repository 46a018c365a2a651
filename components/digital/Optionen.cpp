/*
 * Decides when the options section appears, adds its rows and takes an edited name back. Add must
 * run before Apply, since it sets the shown_ and label_ that Apply reads.
 */
#include "components/digital/Optionen.h"

#include "core/MainFlags.h"
#include "core/Props.h"
#include "core/RunControl.h"
#include "core/Translator.h"
#include "core/formats.h"
#include "platform/Ansi.h"

namespace digital {

bool DesignTime() { return !Running && !CompiledMode; }

std::string FloatToStr(Value v) { return LocalizeDecimal(FloatToGeneral(v, 15, 0)); }

void TOptionenSection::Add(TPropRows& rows, TIOBauteil& b) {
  shown_ = DesignTime();
  if (!shown_) return;
  // The name row edits this copy; the component keeps its label until Apply.
  label_ = b.GetLabel();
  rows.AddCaptionProp(Translate("Optionen"));
  rows.AddEditProp(Translate("Name"), label_, 120, 0);
  rows.AddCheckProp(Translate("Zur Laufzeit einstellbar"), b.RuntimeAdjustable);
}

void TOptionenSection::Apply(TIOBauteil& b) const {
  // An untouched name stays the library name, which follows the language.
  if (shown_ && label_ != b.GetLabel()) b.SetLabel(label_);
}

}  // namespace digital
