#pragma once
// The two list elements: the set list shows the settings files (".EST") of the project folder
// and loads the one the operator picks; the selection list is a drop-down list of texts the
// designer entered, whose choice drives the circuit.
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"

class TPanelDocument;

// The panel window's load of a settings file, with its questions and messages. The window (or
// whoever holds the panel options) sets it; without it a set list loads nothing.
extern std::function<void(const std::string& path)> LoadSettingsCallback;
// Binds LoadSettingsCallback to a panel document: the file is loaded into its main design and
// options, the questions and messages go to the message boxes of the ui services.
void BindSettingsLoad(TPanelDocument& doc);

class TSetliste : public TFP_Element {
  Q_OBJECT

 public:
  explicit TSetliste(QWidget* owner = nullptr);
  ~TSetliste() override;
  std::string ClassName() const override { return "TSetliste"; }

  QListWidget* List() const { return list_; }
  std::int32_t Vorgabe = 0;
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor c);

  // The entries: every "*.EST" file of the project folder without its extension, as the
  // folder lists them.
  void RefreshList();
  // Loads the file of the selected entry; with no entry selected it does nothing.
  void LoadSelected();
  int SelectedIndex() const;
  std::string SelectedText() const;
  // Selects an entry; an index outside the entries selects none.
  void Select(int index);
  int Count() const;

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  void SetHintergrundFarbe(TColor value) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  // On the web the list is its snapshot (a click refreshes it) and, on its own page, a form
  // with the entries; the submitted index chooses one.
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WebSetValue(const std::string& text) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void Colors();
  QListWidget* list_;
  TColor fontColor_ = 0x00FF00;
  bool keyChoice_ = false;  // a navigation key is down in the list
};

class TAuswahlliste : public TFP_Element {
  Q_OBJECT

 public:
  explicit TAuswahlliste(QWidget* owner = nullptr);
  ~TAuswahlliste() override;
  std::string ClassName() const override { return "TAuswahlliste"; }

  QComboBox* Combo() const { return combo_; }
  TColor ZeichenFarbe() const { return zeichenFarbe_; }
  void SetZeichenFarbe(TColor c);
  std::int32_t Vorgabe = 0;
  std::int32_t Wert = 0;
  std::function<void()> OnListChanged;

  std::vector<std::string> Entries() const;
  void SetEntries(const std::vector<std::string>& entries);
  int Count() const { return combo_->count(); }
  std::string Text() const;
  // Selects an entry; an index outside the entries leaves none chosen (-1).
  void Select(int index);

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  bool GetBisteVSkalierbar() const override { return false; }
  void SetHintergrundFarbe(TColor value) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  // On the web the list is its snapshot (a click refreshes it) and, on its own page, a form
  // with the entries; the submitted index chooses one.
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WebSetValue(const std::string& text) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void Colors();
  QComboBox* combo_;
  TColor zeichenFarbe_ = 0x00FF00;
};
