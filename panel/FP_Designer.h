#pragma once
// The design surface: an element that holds elements. It creates elements from their stored
// class names, keeps them in one list (back to front: the list order is the stacking order and
// the z-order), distributes them over panels (tabs), holds macro designs nested as elements,
// writes and reads the decorations and its own settings as the front panel design section, and
// passes run-time values, hotkeys and resets on to its elements.
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"

class QTabBar;
class TSizer;

class TDesign : public TFP_Element {
  Q_OBJECT

 public:
  explicit TDesign(QWidget* owner = nullptr);
  ~TDesign() override;
  std::string ClassName() const override { return "TDesign"; }

  // ---- element list ------------------------------------------------------------------
  // Creates an element by class name (letter case ignored) and appends it; throws
  // EClassNotFound for an unknown name and leaves the list unchanged.
  TFP_Element* AddElement(const std::string& className);
  void RemoveElement(TFP_Element* e);
  int IndexOfElement(const TFP_Element* e) const;
  int ElementCount() const { return static_cast<int>(elements_.size()); }
  TFP_Element* Element(int i) const { return elements_[static_cast<size_t>(i)]; }
  const std::vector<TFP_Element*>& Elements() const { return elements_; }
  void DeleteDecorations();
  QRect GetElementsRect();
  static bool IsDesignEmpty(const TDesign* d);
  static bool IsDecoration(const TFP_Element* e);

  // ---- selection ----------------------------------------------------------------------
  void SelectElement(int i);
  void Deselect(int i);  // -1 = all
  void DeselectElement(TFP_Element* e);
  bool IsSelected(const TFP_Element* e) const;
  TSizer* SizerOf(const TFP_Element* e) const;
  const std::vector<TSizer*>& Sizers() const { return sizers_; }
  int ElementAt(QPoint p) const;

  // ---- modes --------------------------------------------------------------------------
  bool IsEditing() const { return isEditing_; }
  void SetIsEditing(bool v);
  bool IsVisibleFlag() const { return isVisible_; }
  void SetIsVisible(bool v);

  // ---- panels ---------------------------------------------------------------------------
  int AktiveFrontplatte() const { return aktiveFrontplatte_; }
  void SetAktiveFrontplatte(int n);
  void SetFrontplattenNR(int value) override;
  void MoveSelectionToPanel(int n);
  std::string NewPanelCaption() const;
  // Top design only: elements of other panels go to the parking panel, those of panel n
  // come back.
  void ParkOtherPanels(int n);
  // A design that is not placed on another design (nor in its selection frame).
  bool IsTopLevelDesign() const;
  // Where parked elements live: the panel window's hidden panel, or a hidden panel of this
  // design while there is no window.
  QWidget* ParkingPanel();

  // ---- forwarded to every element ----------------------------------------------------------
  void SetzeVorgabe() override;
  void StopElement() override;
  void HotkeyDown(std::uint16_t key, TShiftState shift) override;
  void HotkeyUp(std::uint16_t key, TShiftState shift) override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;
  bool MatchSection(const std::string& prefix, const std::string& section) override;
  bool IsPublished() const override;

  // ---- stream ---------------------------------------------------------------------------
  // Left, Top, then the element's record; a selected element is taken out of its frame for
  // it and put back afterwards.
  void writeElement(TFP_Element* e, TWriter& w);
  // fileStream false (clipboard, undo): the element then takes the design's panel number.
  void readElement(TFP_Element* e, TReader& r, int version, bool fileStream = true);
  void writeDesign(TWriter& w);
  // On a read error the decorations read so far are removed again and the error is rethrown.
  void readDesign(TReader& r, int version);

  // ---- z-order ------------------------------------------------------------------------
  void RenumberZOrder();
  void RestoreZOrder();
  void NachVorneHolen();
  void NachHintenSetzen();

  void RefreshTransparent();
  void Paint(Canvas& c) override;

  static std::string ProjectBaseName(const std::string& fileName);

  // ---- fields set by the panel window ----------------------------------------------------
  bool PanelMoveAllowed = false;
  QTabBar* TabControl = nullptr;
  bool TransparencyRefreshPending = false;
  std::function<void()> PropertiesHandler;
  bool Moved = false;

 private:
  void ApplySizeable();
  void PutIntoFrame(TSizer* s, TFP_Element* e);
  void TakeOutOfFrame(TSizer* s, TFP_Element* e);
  std::string ExtendedPrefix(const std::string& prefix) const;

  std::vector<TFP_Element*> elements_;
  std::vector<TSizer*> sizers_;
  bool isEditing_ = true;
  bool isVisible_ = true;
  int aktiveFrontplatte_ = 0;
  QWidget* parking_ = nullptr;
};

// The frame around a selected element: the element lies in it at (6, 6), and the frame is
// 12 pixels larger. Mouse moving and resizing belong to the panel window's editing.
class TSizer : public QWidget {
  Q_OBJECT

 public:
  explicit TSizer(QWidget* owner);
  TFP_Element* Element = nullptr;
  bool Sizeable = true;
  TColor Color = kDefaultPanelColor;

 protected:
  void paintEvent(QPaintEvent* e) override;
};
