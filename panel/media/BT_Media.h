#pragma once
// The components of the media elements of the front panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
  // Every picture of the projector's list travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;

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
  std::vector<std::string> CompileFiles() const override;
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

class TAudioInput;
struct TWaveHdr;

// The sound card's stereo input as two analog outputs in percent of full scale, about one
// buffer (0.25 s) late, paced by the performance counter.
class TBTAudioTrigger : public TGrundBT {
  KEL_CLASS(TBTAudioTrigger)
 public:
  TBTAudioTrigger();
  ~TBTAudioTrigger() override;
  std::string BiboName() const override;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  void Calculate() override;
  void SimPrepare() override;
  void SimStop() override;
  TAudioInput& Audio() { return *audio_; }
  std::int32_t Device = 0;  // list index, 0 = none

 protected:
  void NameOutputs() override;

 private:
  void Queue(TWaveHdr& h);
  std::unique_ptr<TAudioInput> audio_;
  std::vector<std::unique_ptr<TWaveHdr>> buffers_;
  Value left_ = 0, right_ = 0;
  int reading_ = 0;
  std::int64_t readStart_ = 0;
};

// Plays a WAV file when its trigger falls.
class TBTSound : public TGrundBT {
  KEL_CLASS(TBTSound)
 public:
  TBTSound();
  std::string BiboName() const override;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  int Eigenschaften() override;
  std::string GetHinweistext() const override;
  void Calculate() override;
  void SimStart() override;
  // The sound file travels with a compiled program.
  std::vector<std::string> CompileFiles() const override;
  std::string Path;

 protected:
  void NameInputs() override;

 private:
  std::string playing_;
  bool previous_ = false;
  unsigned char raw_[256] = {};  // the stored field as read, for the bytes after the path
};

// The loudspeaker of both sound components.
void DrawLoudspeaker(Canvas& c, const TIOBauteil& b);

class TFP_Browser;

// Drives its web browser from the circuit. A navigation request goes into the GUI thread's
// event queue (the browser belongs to that thread), so the step never waits for it; while one
// is outstanding the component ignores its inputs.
class TBTBrowser : public TBTFront {
  KEL_CLASS(TBTBrowser)
 public:
  TBTBrowser();
  ~TBTBrowser() override;
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void Paint(Canvas& c) override;
  void Calculate() override;
  void SimStart() override;
  void SimStop() override;
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  // kind: 0 or 2 navigate (past the cache), 1 refresh, 3 forward, 4 back.
  void StartNavigation(const std::string& address, int kind);
  bool NavigationPending() const;
  TFP_Browser* Element() const { return browser_; }

 protected:
  void NameInputs() override;
  void NameOutputs() override;

 private:
  struct Request {
    bool Done = false, Cancelled = false;
  };
  TFP_Browser* browser_ = nullptr;
  std::string lastUrl_;
  bool lastRfr_ = false, lastNav_ = false, lastFwd_ = false, lastBck_ = false, lastHme_ = false;
  // The last step saw a page loading: this one reports the page as its load ended.
  bool wasLoading_ = false;
  std::shared_ptr<Request> request_;
};
