#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTRSFFZ);

TBTRSFFZ::TBTRSFFZ() {
  SetInputCount(3);
  SetOutputCount(2);
  Prefix = digital::ByLanguage("RSZ", "RSC", "RSC");
  HelpContext = 18305;
}

std::string TBTRSFFZ::BiboName() const {
  return digital::ByLanguage("RS-FF\r(zustandsgest.)", "RS-FF\rwith clock", "RS-FF\ravec horloge");
}

void TBTRSFFZ::NameInputs() { digital::NamePins(Inputs(), {"1S", "C1", "1R"}); }
void TBTRSFFZ::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTRSFFZ::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 3, 2);
}

void TBTRSFFZ::SimStart() {
  Q = true;
  digital::WriteQ(*this, Q);
}

// Both high or both low hold.
void TBTRSFFZ::Calculate() {
  bool s = GetInputBool(0), c = GetInputBool(1), r = GetInputBool(2);
  if (c) {
    if (s && !r) Q = true;
    if (r && !s) Q = false;
  }
  digital::WriteQ(*this, Q);
}

void TBTRSFFZ::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Q", Q);
}

void TBTRSFFZ::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Q = ini.ReadBool(digital::ValueSection(section, *this), "Q", true);
}
