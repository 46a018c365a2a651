#pragma once
// The components of the media elements of the front panel.
#include <string>

#include "core/GrundBT.h"

class TProjektor;

// Picks the slide of its projector from its input value in every step.
class TBTProjektor : public TBTFront {
  KEL_CLASS(TBTProjektor)
 public:
  TBTProjektor();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  TProjektor* Element() const { return projektor_; }

 protected:
  void NameInputs() override;
  void NameOutputs() override {}

 private:
  TProjektor* projektor_ = nullptr;
  Value last_ = -1;
};

class TMediPlayer;

// Plays, stops and positions its media player from three edge inputs and a position in
// percent; puts out the position in percent of the length.
class TBTMediaPlayer : public TBTFront {
  KEL_CLASS(TBTMediaPlayer)
 public:
  TBTMediaPlayer();
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  // The file the program compiler copies beside a compiled program.
  std::string GetMediaFile() const;
  // The "= RST" hotkey: stop and go to the position of the POS input as it reads now.
  void ResetToPos();
  TMediPlayer* Element() const { return player_; }

 protected:
  void NameInputs() override;
  void NameOutputs() override;

 private:
  TMediPlayer* player_ = nullptr;
  bool lastRun_ = false, lastStp_ = false, lastRst_ = false;
  Value lastPos_ = 0;
};
