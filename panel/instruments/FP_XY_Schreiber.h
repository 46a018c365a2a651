#pragma once
// The X-Y recorder of the front panel: a curve of one value over another on the graph control.
// The X range is divided into one bin per pixel column of the plot; each bin holds at most one
// point, so a new point replaces the old one at its X position and the curve always runs from
// left to right, however many points arrive. A small yellow mark shows where the next point
// will go. Only the settings are stored; a loaded recorder starts empty.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "panel/graph/Graf.h"

// The cursor mark: an 8 x 8 yellow circle in front of the plot.
class TXYMark : public QWidget {
 public:
  explicit TXYMark(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TFPXY : public TFP_Element {
  Q_OBJECT

 public:
  explicit TFPXY(QWidget* owner = nullptr);
  ~TFPXY() override;
  std::string ClassName() const override { return "TFPXY"; }

  // The configured ranges, kept at the precision of their 6-byte record form.
  double YMin() const { return yMin_; }
  double YMax() const { return yMax_; }
  double XMin() const { return xMin_; }
  double XMax() const { return xMax_; }
  void SetRanges(double xmin, double xmax, double ymin, double ymax);
  std::string XUnit, YUnit;
  // Shows the units and the ranges on the graph.
  void ApplyUnitsAndZoom();

  void Reset();
  void AddPoint(double x, double y);
  double BinX(int i) const;
  int BinIndex(double x) const;
  void RebuildCurve();
  void SetCursorMark(double x, double y);
  int BinCount() const { return static_cast<int>(bins_.size()); }
  // The point a bin holds, or nullptr.
  const TGrafPoint* Occupied(int i) const;
  // How often a new point repainted the plot.
  int PointRepaints() const { return repaints_; }
  void MenuCommand(int tag);

  TGraf* Graf() const { return graf_; }
  TXYMark* Mark() const { return mark_; }
  std::function<void()> OnAdd;

  void StopElement() override { Reset(); }
  void SetHintergrundFarbe(TColor value) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EinstellungenSpeichern(TCustomIniFile& ini, const std::string& prefix) override;
  bool EinstellungenLaden(TCustomIniFile& ini, const std::string& prefix, bool checkOnly) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void HotkeyAction(THotkey& h);
  void HotkeyRelease(THotkey& h);
  void EnsureLayout();
  TGraf* graf_ = nullptr;
  TXYMark* mark_ = nullptr;
  double yMin_ = -10, yMax_ = 10, xMin_ = -10, xMax_ = 10;
  std::vector<TGrafPoint> bins_;
  std::vector<bool> occupied_;
  int repaints_ = 0;
};
