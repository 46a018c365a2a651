#pragma once
// The logic analyser's place on the front panel: the analyser window is docked into it and
// fills it. The element carries the settings dialog (channel names and colours), the element
// record, the run-time values, ten hotkeys and the web page.
#include <QPointer>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/instruments/Logikanalyser.h"

class TFP_Analyser : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFP_Analyser(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TFP_Analyser"; }

  TMyAnalyser* Window() const { return window_.data(); }
  void SetWindow(TMyAnalyser* w);

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void SetHintergrundFarbe(TColor value) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WebAction(int code) override;
  void WebSetValue(const std::string& text) override;

  void HotkeyPressed(THotkey& h);
  void HotkeyReleased(THotkey& h);

 private:
  QPointer<TMyAnalyser> window_;
};
