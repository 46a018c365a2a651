#pragma once
// Decorations: elements that belong to the design rather than to a component - a frame or
// line, a text label, a filled shape and a bitmap. The design writes them in its own section.
#include <string>

#include "panel/FP_Element.h"
#include "platform/Canvas.h"

// The class library's bevel shapes and styles, in their stored codes.
enum TBevelShape : std::uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };
// The class library's shape kinds.
enum TShapeType : std::uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
// Text alignment as stored: left, right, centre.
enum TAlignment : std::int32_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// A child that draws the frame of TRahmen over the element's inner area.
class TBevelControl : public QWidget {
 public:
  explicit TBevelControl(QWidget* owner);
  TBevelShape Shape = bsBox;
  TBevelStyle Style = bsLowered;
  void PaintTo(Canvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A child that draws the shape of TFlaeche.
class TShapeControl : public QWidget {
 public:
  explicit TShapeControl(QWidget* owner);
  TShapeType Shape = stRectangle;
  TPen Pen;
  TBrush Brush;
  void PaintTo(Canvas& c);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// A child that shows a picture stretched over the element's inner area.
class TImageControl : public QWidget {
 public:
  explicit TImageControl(QWidget* owner);
  TBitmap Picture;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TRahmen : public TFP_Element {
  Q_OBJECT
 public:
  explicit TRahmen(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TRahmen"; }
  TBevelControl* Bevel() const { return bevel_; }
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  bool IsPublished() const override { return false; }
  // The entries of the dialog's shape list and the shape each stands for.
  static std::vector<std::string> ShapeNames();
  static TBevelShape ShapeOfEntry(int index);
  static int EntryOfShape(TBevelShape s);

 private:
  TBevelControl* bevel_;
};

class TBeschriftung : public TFP_Element {
  Q_OBJECT
 public:
  explicit TBeschriftung(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TBeschriftung"; }
  const std::string& Text() const { return text_; }
  // At most 60 characters are kept.
  void SetText(const std::string& t);
  TFont Font;
  TAlignment Alignment = taLeftJustify;
  void Paint(Canvas& c) override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  bool IsPublished() const override { return false; }

 private:
  std::string text_ = "Text";
};

class TFlaeche : public TFP_Element {
  Q_OBJECT
 public:
  explicit TFlaeche(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TFlaeche"; }
  TShapeControl* ShapeControl() const { return shape_; }
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  bool IsPublished() const override { return false; }
  static std::vector<std::string> ShapeNames();
  static TShapeType ShapeOfEntry(int index);
  static int EntryOfShape(TShapeType s);

 private:
  TShapeControl* shape_;
};

class TLogo : public TFP_Element {
  Q_OBJECT
 public:
  explicit TLogo(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TLogo"; }
  const std::string& FileName() const { return fileName_; }
  std::vector<std::string> CompileFiles() const override;
  // Resolves the name as data files are found and loads the picture; a file that is missing
  // or unreadable gives the crossed placeholder.
  // Returns whether the picture itself was loaded.
  bool LoadPicture(const std::string& name);
  const TBitmap& Picture() const { return image_->Picture; }
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;
  int Eigenschaften() override;
  void EditFrame() override;
  void SizeToPicture();

 private:
  void MakePlaceholder();
  std::string fileName_;
  TImageControl* image_;
};
