#pragma once
// The switch and push-button element: a toggle switch or a push button, shown as one of the
// built-in switch pictures, a gradient button, two pictures of the user's own, or a rendered
// plastic lamp. Its components read its state once per simulation step.
#include <functional>

#include "panel/inputs/DibPicture.h"
#include "panel/FP_Element.h"

class TGradBtn;
class TIAgaloLED;

// Colours of the built-in pictures.
enum TFarbe : std::uint8_t { schwarz, gruen, gelb, rot, blau };
// The eleven built-in switch types.
enum TSchalterTyp : std::uint8_t {
  Kippschalter, Druckschalter, Wippschalter, Drehschalter, Kippschalter2,
  Wippe1, Wippe2, Wippe3, Wippe4, Drehschalter2, Drucktaster
};
// How the element looks.
enum TSchalterDarstellung : std::int16_t { dsBuiltIn = 0, dsButton = 1, dsUserBitmap = 2, dsLamp = 3 };

// One picture of the element: the BMP it is stored as and the pixels drawn from it.
struct TSwitchPicture {
  TDibPicture Dib;
  TBitmap Bmp;
  void Load(const TDibPicture& dib);
  void SetTransparent(bool on);
  bool Empty() const { return Dib.Empty(); }
};

class TSchalter : public TFP_Element {
  Q_OBJECT

 public:
  explicit TSchalter(QWidget* owner = nullptr);
  ~TSchalter() override;
  std::string ClassName() const override { return "TSchalter"; }

  // State. The components poll GetEingeschaltet once per step; it also ends a web press of a
  // push button 250 ms after it began (on the first poll after that, which still reads on).
  void SetEingeschaltet(bool value);
  bool GetEingeschaltet();
  bool Eingeschaltet() const { return state_; }

  void SetTaster(bool value);
  bool Taster() const { return taster_; }
  void SetFarbe(std::uint8_t value);
  void SetTyp(std::uint8_t value);
  std::uint8_t Farbe() const { return farbe_; }
  std::uint8_t Typ() const { return typ_; }
  void SetClicksound(bool value);
  bool Clicksound() const { return clicksound_; }
  void SetDarstellung(std::int16_t value);
  std::int16_t Darstellung() const { return darstellung_; }
  void SetWinkel(std::uint8_t value) { winkel_ = value; }
  std::uint8_t Winkel() const { return winkel_; }

  bool Vorgabe = false;
  std::uint32_t WebPressTick = 0;
  TSwitchPicture OnBitmap, OffBitmap;
  TGradBtn* Knopf() const { return knopf_; }
  TIAgaloLED* Lampe() const { return lampe_; }
  // The gradient colours of the button as set (the on state shows them exchanged).
  void SetKnopfColors(TColor begin, TColor end);
  TColor KnopfBeginColor() const;
  TColor KnopfEndColor() const;

  // The settings dialog is a separate part; it is reached through this hook.
  static std::function<int(TSchalter&)> SettingsDialogHook;

  // Overrides of the element base.
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EditFrame() override;
  void SetBisteTransparent(bool value) override;
  void SetzeVorgabe() override;
  bool GetBisteHSkalierbar() const override;
  bool GetBisteVSkalierbar() const override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  void WriteHtmlBody(std::vector<std::string>& lines) override;
  void WebAction(int code) override;

  // Mouse buttons as the element handles them (also those forwarded from the button).
  void HandleMouseDown(Qt::MouseButton button);
  void HandleMouseUp(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);
  void ShowChildren();

  bool state_ = false;
  std::uint8_t farbe_ = 0;
  bool clicksound_ = true;
  std::uint8_t typ_ = Kippschalter2;
  bool taster_ = false;
  std::uint8_t winkel_ = 0;
  std::int16_t darstellung_ = dsBuiltIn;
  TGradBtn* knopf_ = nullptr;
  TIAgaloLED* lampe_ = nullptr;
};
