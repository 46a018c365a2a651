/*
 * Implements naming, pin layout, options dialogs and stream records for the macro component and
 * for the pin component that stands on its inner board. Each class writes its base record first
 * and its own name after it, and reading follows the same order. A name set through the setter is
 * shortened and then announced by OnNameChanged, while a name read from a stream is stored without
 * that event. The macro leaves the rest of its record to OnWriteMakro and OnReadMakro, so they
 * must be installed before streaming for that part to be handled.
 */
#include "core/BT_Makro.h"

#include "core/Props.h"
#include "core/Registry.h"
#include "core/Schaltung.h"
#include "core/Translator.h"

KEL_REGISTER_CLASS(TMakro);
KEL_REGISTER_CLASS(TBTPin);
namespace kel_anchor {
// A const at namespace scope is local to its file by default; extern gives it external linkage, so
// other files can refer to it.
extern const bool BT_Makro = true;
}

namespace {
const char* ByLanguage(const char* de, const char* en, const char* fr) {
  switch (LanguageIndex) {
    case 1: return en;
    case 2: return fr;
    default: return de;
  }
}
}  // namespace

// ---- TMakro ------------------------------------------------------------------------------

TMakro::TMakro() {
  HasOptions = true;
  HelpContext = 13010;
  Prefix = "MCR";
}

// Defined here because destroying the inner board needs the complete TPlatine, which the header
// only forward-declares.
TMakro::~TMakro() = default;

std::string TMakro::BiboName() const {
  if (!name_.empty()) return name_;
  return ByLanguage("Makro", "Macro", "Macro");
}

int TMakro::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(BiboName());
  d.SetHelpContext(HelpContext);
  std::string name = name_;
  d.Rows().AddEditProp(Translate("Bezeichnung"), name, 64, 10);
  int result = d.ShowModal();
  SetMakroName(name);
  return result;
}

std::string TMakro::GetHinweistext() const {
  return BiboName() + " " + std::to_string(Number) + "\r" + name_;
}

// 5 becomes a total of 6, so 3 inputs and 3 outputs; a negative count becomes 0.
void TMakro::SetPinCount(int n) {
  if (n < 0) n = 0;
  pinTotal_ = n + (n % 2);
  SetInputCount(pinTotal_ / 2);
  SetOutputCount(pinTotal_ / 2);
}

void TMakro::SetPinName(int a, const std::string& name) {
  if (a < 1) return;
  if (a <= pinTotal_ / 2) {
    if (a - 1 < InputCount()) Input(a - 1).SetName(name);
    return;
  }
  // Outputs continue the numbering after the inputs: with 3 of each, number 5 gives j = 1, the
  // second output, and number 7 gives 3, which is ignored.
  int j = a - InputCount() - 1;
  if (j >= 0 && j < OutputCount()) Output(j).SetName(name);
}

void TMakro::SetMakroName(const std::string& name) {
  name_ = name.substr(0, 10);
  if (OnNameChanged) OnNameChanged(*this);
}

void TMakro::SetInnerBoard(std::unique_ptr<TPlatine> b) {
  inner_ = std::move(b);
  if (inner_) {
    inner_->Makro = this;
    Board = inner_.get();  // board routines that walk into a macro follow this field
  }
}

void TMakro::writeToStream(TWriter& w) {
  TIOBauteil::writeToStream(w);
  w.String(name_);
  if (OnWriteMakro) OnWriteMakro(*this, w);
}

void TMakro::readFromStream(TReader& r, int fileVersion) {
  TIOBauteil::readFromStream(r, fileVersion);
  // The name is taken from the stream whole and shortened afterwards, so OnReadMakro starts at the
  // item behind it.
  name_ = r.String().substr(0, 10);
  if (OnReadMakro) OnReadMakro(*this, r);
}

// ---- TBTPin ------------------------------------------------------------------------------

TBTPin::TBTPin() {
  SetInputCount(1);
  Prefix = "Pin";
  HasOptions = true;
  HelpContext = 18520;
}

std::string TBTPin::BiboName() const {
  return ByLanguage("Pin (Makros)", "Macro pin", "Broche macro");
}

void TBTPin::NameInputs() {
  for (TBauteilPin& p : Inputs()) p.SetName("");
}

int TBTPin::Eigenschaften() {
  TOptionsDialog& d = OptionsDialog();
  d.SetCaption(BiboName());
  d.SetHelpContext(18520);
  std::string name = pinName_;
  d.Rows().AddEditProp(Translate("Bezeichnung"), name, 64, 5);
  int result = d.ShowModal();
  SetPinName(name);
  return result;
}

std::string TBTPin::GetHinweistext() const {
  std::string h = TGrundBT::GetHinweistext();
  if (!pinName_.empty()) h += "\r" + pinName_;
  return h;
}

void TBTPin::SetPinName(const std::string& name) {
  pinName_ = name.substr(0, 5);
  if (OnNameChanged) OnNameChanged(*this);
}

void TBTPin::writeToStream(TWriter& w) {
  TGrundBT::writeToStream(w);
  w.String(pinName_);
}

void TBTPin::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  pinName_ = r.String().substr(0, 5);
}
