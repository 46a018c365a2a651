#pragma once
// The value table component: on each falling edge of "|Add" it logs its inputs E1..En,
// formatted by the table's column formats, with the time and date as a new row of its table
// element; "/RST" held low keeps the table empty.
#include "core/GrundBT.h"

class TTabelle;

class TBTTabelle : public TBTFront {
  KEL_CLASS(TBTTabelle)

 public:
  TBTTabelle();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimStart() override;
  void NameInputs() override;
  void readFromStream(TReader& r, int fileVersion) override;
  // Logs one row of the current inputs.
  void AddRow();
  TTabelle* Table() const { return table_; }

 private:
  TTabelle* table_ = nullptr;
  bool lastAdd_ = false;
};
