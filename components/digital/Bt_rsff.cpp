#include "components/digital/DigitalCommon.h"
#include "components/digital/FlipFlops.h"
#include "core/Registry.h"
#include "platform/IniFile.h"

KEL_REGISTER_CLASS(TBTRSFF);

TBTRSFF::TBTRSFF() {
  SetInputCount(2);
  SetOutputCount(2);
  Prefix = "RS";
  HelpContext = 18300;
}

std::string TBTRSFF::BiboName() const { return digital::ByLanguage("RS-FlipFlop", "RS-FF", "RS-FF"); }

void TBTRSFF::NameInputs() { digital::NamePins(Inputs(), {"S", "R"}); }
void TBTRSFF::NameOutputs() { digital::NamePins(Outputs(), {"/Q", "Q"}); }

void TBTRSFF::readFromStream(TReader& r, int fileVersion) {
  TGrundBT::readFromStream(r, fileVersion);
  digital::CheckPinCounts(*this, 2, 2);
}

void TBTRSFF::SimStart() {
  Q = false;
  digital::WriteQ(*this, Q);
}

// R wins when both are high.
void TBTRSFF::Calculate() {
  if (GetInputBool(0)) Q = true;
  if (GetInputBool(1)) Q = false;
  digital::WriteQ(*this, Q);
}

void TBTRSFF::SaveDefaultSet(TCustomIniFile& ini, const std::string& section) {
  ini.WriteBool(digital::ValueSection(section, *this), "Q", Q);
}

void TBTRSFF::LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) {
  Q = ini.ReadBool(digital::ValueSection(section, *this), "Q", false);
}
