#pragma once
// The value inputs of the front panel: a one-line field with an enter button for a number
// (TNumEingabe) or a text (TFP_Str_Edit), and the hex selector (THexInput), one digit stepped
// with "+" and "-". A value counts only once it is committed (Enter, the button, or leaving the
// field); the components that own the fields hear of it through OnSetWert.
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <string>

#include "panel/FP_Element.h"

class TValueEdit;

// The field of a value input: it reports the keys and focus changes the element acts on.
class TValueEditField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TValueEditField(TValueEdit& owner);
  // The field's own key handling, for the keys the element passes on.
  void BaseKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TValueEdit& owner_;
};

// What the numeric and the text input share: the field, the enter button, the colours, the
// commit and the hotkeys. The two differ in what a commit takes from the field.
class TValueEdit : public TFP_Element {
  Q_OBJECT

 public:
  ~TValueEdit() override;

  std::function<void(TValueEdit&)> OnSetWert;
  TColor ZeichenFarbe() const { return zeichenFarbe_; }
  void SetZeichenFarbe(TColor value);

  // The commit: takes the field's text as the new value and fires OnSetWert.
  virtual void SetWert() = 0;
  std::string FieldText() const;
  void SetFieldText(const std::string& text);
  QLineEdit* EditField() const { return edit_; }
  QToolButton* EnterButton() const { return button_; }

  void SetHintergrundFarbe(TColor value) override;
  // On the web the field is its snapshot (a click refreshes it) and, on its own page, a form
  // whose text field submits a new value.
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;

  // From the field.
  virtual void FieldKey(QKeyEvent* e);
  void FieldEdited();

 protected:
  TValueEdit(QWidget* owner, int width);
  void resizeEvent(QResizeEvent* e) override;
  // Restores the field's own colours after the complement shown while typing.
  void RestoreColors();
  void ApplyColors(TColor background);
  // Keeps new colours without showing them; the next commit shows them.
  void StoreColors(TColor fore, TColor back);
  void FireSetWert();
  void LayoutField();
  bool editing_ = false;

 private:
  TValueEditField* edit_;
  QToolButton* button_;
  TColor zeichenFarbe_ = 0xFFFF00;
};

class TNumEingabe : public TValueEdit {
  Q_OBJECT

 public:
  explicit TNumEingabe(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TNumEingabe"; }

  double Wert = 0;
  double Vorgabe = 0;
  bool ClearOnNextKey = true;

  void SetWert() override;
  // Shows " " + the number and fires OnSetWert, then commits.
  void ShowValue(double v);
  // The number a text starts with: the first comma is a decimal point, reading stops at the
  // first character that does not belong to a number, 0 when none was read.
  static double LeadingNumber(const std::string& text);

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WebSetValue(const std::string& text) override;
  void FieldKey(QKeyEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
};

class TFP_Str_Edit : public TValueEdit {
  Q_OBJECT

 public:
  explicit TFP_Str_Edit(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TFP_Str_Edit"; }

  std::string Wert;
  std::string Vorgabe;

  void SetWert() override;
  void ShowValue(const std::string& v);

  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetzeVorgabe() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WebSetValue(const std::string& text) override;

 private:
  void HotkeyAction(THotkey& h);
};

class THexInput : public TFP_Element {
  Q_OBJECT

 public:
  explicit THexInput(QWidget* owner = nullptr);
  ~THexInput() override;
  std::string ClassName() const override { return "THexInput"; }

  std::int32_t Stand() const { return stand_; }
  // -1 wraps to the maximum, the limit (16, or 10 in the decimal range) to 0; any other value
  // is kept as it is.
  void SetStand(std::int32_t value);
  void PlusClick();
  void MinusClick();
  int Maximum() const { return Dezimal ? 9 : 15; }
  char ShownChar() const { return shown_; }
  TColor ZeichenFarbe = 0x00FF00;
  std::int32_t Vorgabe = 0;
  bool Dezimal = false;
  QToolButton* PlusButton() const { return plus_; }
  QToolButton* MinusButton() const { return minus_; }

  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void SetBisteTransparent(bool value) override;
  void SetzeVorgabe() override;
  bool GetBisteHSkalierbar() const override { return true; }
  bool GetBisteVSkalierbar() const override { return true; }
  double GetAspectRatio() const override { return 0; }
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  // The web map: "+" (action 4), "-" (action 5) and the rest of the element (action 0).
  void WriteHtmlBody(std::vector<std::string>& lines) override { WriteHtmlMap(lines); }
  void WriteHtmlMap(std::vector<std::string>& lines) override;
  void WriteHtmlPage(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void LayoutButtons();
  void ButtonColors();
  std::int32_t stand_ = 0;
  char shown_ = '0';
  QToolButton* plus_;
  QToolButton* minus_;
};
