#pragma once
// Non-linear elements of control engineering: the two-point controller, the dead zone and the
// backlash. Their limits come in on pins; the controller's state and the backlash window carry
// over from one run to the next.
#include <string>

#include "core/GrundBT.h"

class TBT_2_Punkt_Regler : public TGrundBT {
  KEL_CLASS(TBT_2_Punkt_Regler)
 public:
  TBT_2_Punkt_Regler();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  bool On = false;
};

class TBT_Totzone : public TGrundBT {
  KEL_CLASS(TBT_Totzone)
 public:
  TBT_Totzone();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
};

class TBT_Spiel : public TGrundBT {
  KEL_CLASS(TBT_Spiel)
 public:
  TBT_Spiel();
  void Paint(Canvas& c) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SaveDefaultSet(TCustomIniFile& ini, const std::string& section) override;
  void LoadDefaultSet(TCustomIniFile& ini, const std::string& section, int flag) override;
  void Calculate() override;
  void NameInputs() override;
  void NameOutputs() override;
  std::string BiboName() const override;
  Value H = 0, L = 0, Out = 0;  // the play window and the output
};
