#pragma once
// The Y(t) chart recorder component: samples four analog inputs into its panel element on the
// element's timer while a recording runs, starts and stops on falling edges of its control
// inputs and on the element's commands, optionally plays a recording back to four outputs,
// saves each finished recording to the data folder and loads a playback file before a run.
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "core/GrundBT.h"
#include "core/Trust.h"

class Canvas;
class TFPGraf;

class TBTGraf : public TBTFront {
  KEL_CLASS(TBTGraf)

 public:
  TBTGraf();
  ~TBTGraf() override;
  std::string BiboName() const override;
  void SetFPElement(TFP_Element* e) override;
  void NameInputs() override;
  void NameOutputs() override;
  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int fileVersion) override;
  void SimPrepare() override;
  void SimStart() override;
  void Calculate() override;
  // The element's timer: one sample (or one played sample) per event. Not a board tick.
  void TimerTick() override;

  bool AllowPlayback() const { return allowPlayback_; }
  void SetAllowPlayback(bool on);

  // Handlers of the element's events.
  void TimeBaseChanged();
  void Record();
  void Play();
  void Stop();

  // The name a finished recording is saved under (without folder).
  std::string ExportFileName() const;
  // Its finished recording, as the question lists it: the one file, or each file its time names.
  void OutsideActions(std::vector<TOutsideAction>& out) override;
  // The export overwritten at every stop; a dated one is a new name each time.
  std::vector<std::string> WrittenFiles() const override;
  // Where the last recording was saved ("" when none was).
  std::string LastSavedFile;

  bool Recording = false;
  bool PlaybackActive = false;
  int SampleCount = 0;
  long double Interval = 0.1L;
  std::uint8_t TicksPerAdvance = 1;
  std::uint16_t TickCounter = 0;
  int LongIntervalCounter = 0;
  int PlaybackIndex = 0;
  std::array<bool, 4> ChannelConnected{};
  TFPGraf* Element() const { return graf_; }

 private:
  // The element may go before or after the component; whichever goes last must not call the other.
  QPointer<TFPGraf> graf_;
  bool allowPlayback_ = false;
  bool lastRec_ = false, lastStp_ = false, lastPly_ = false;
  std::string ExportPrefixPart() const;
  trust::ChosenFiles Dated(const std::string& folder) const;
};
