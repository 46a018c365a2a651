#pragma once
// The oscilloscope's place on the front panel: the scope window is docked into it and fills
// it. The element adds the settings dialog, ten hotkeys, the run-time values, the element
// record and the web page; without a window (not yet attached) its operations do nothing.
#include <QPointer>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/instruments/Oszillograph.h"

class TFP_Scope : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFP_Scope(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TFP_Scope"; }

  TOscillograph* Window() const { return window_.data(); }
  // Docks the window into the element (client alignment); nullptr lets it go.
  void SetWindow(TOscillograph* w);

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WebAction(int code) override;
  void WebSetValue(const std::string& text) override;

  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);

 private:
  QPointer<TOscillograph> window_;
};

// The number after a web value's code letter: at most 1000 characters from the second on,
// 0 when that is no integer.
int WebValueIndex(const std::string& text);
// Sets a list's item index from code (no change handler); an index outside the list clears
// the selection.
class QComboBox;
void SetComboIndex(QComboBox* c, int index);
std::vector<std::string> ComboItems(const QComboBox* c);
