#pragma once
// The day and week timers of the front panel: each holds a list of switching times, shows
// today's date and the time, and gives its component the switching state once a second. Both
// edit their list in the week-timer editor and publish it on their web page as a text area.
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/timers/SchaltZeit.h"

class TSchaltuhrElement : public TFP_Element {
  Q_OBJECT

 public:
  // The most switching times a list holds: more than a week of entries every minute; records,
  // settings files and web input that claim more are refused.
  static constexpr int kMaxZeiten = 20000;

  bool Week() const { return werk_.Week(); }
  TSchaltWerk& Werk() { return werk_; }
  std::vector<TSchaltZeit>& Zeiten() { return werk_.Zeiten; }
  bool State() const { return werk_.State; }
  void Resync() { werk_.Resync(); }
  void Check() { werk_.Check(); }
  // Repaints the face inside the frame (once a second during a run).
  void InvalidateFace();

  TColor TextColor = 0;
  std::int32_t Tag = 0;

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  // Lines "H;M;S;STAT" (week timer "H;M;S;D;STAT"), one entry each: the list is replaced by
  // them, or, when one line is not such an entry, left as it was.
  void WebSetValue(const std::string& text) override;
  // The help context of the element and its editor.
  int HelpContext() const { return Week() ? 18215 : 18210; }
  // One line of the list as the editor and the web page show it.
  std::string EntryText(const TSchaltZeit& e) const;

 protected:
  TSchaltuhrElement(QWidget* owner, bool week);

 private:
  TSchaltWerk werk_;
};

class TTagesSchaltuhr : public TSchaltuhrElement {
  Q_OBJECT
 public:
  explicit TTagesSchaltuhr(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TTagesSchaltuhr"; }
};

class TWochenSchaltuhr : public TSchaltuhrElement {
  Q_OBJECT
 public:
  explicit TWochenSchaltuhr(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TWochenSchaltuhr"; }
};
