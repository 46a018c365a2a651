#pragma once
// The slide projector: shows one picture of an ordered list of picture files, the one that
// PictureIndex names (1-based, 0 shows nothing), and adapts its width to the picture's aspect
// ratio. Its component picks the slide from its input value in every step.
#include <string>
#include <vector>

#include "panel/FP_Element.h"
#include "platform/Bitmap.h"

class TProjektor : public TFP_Element {
  Q_OBJECT

 public:
  explicit TProjektor(QWidget* owner = nullptr);
  std::string ClassName() const override { return "TProjektor"; }

  int PictureIndex() const { return pictureIndex_; }
  void SetPictureIndex(int n) { ShowSlide(n); }
  void ShowSlide(int n);
  // Whether a picture is shown now (a missing file shows none).
  bool ImageVisible() const { return !image_.Empty(); }

  std::vector<std::string> Slides;

  void Paint(Canvas& c) override;
  int Eigenschaften() override;
  void writeToStream(TWriter& w) override;
  void readFromStream(TReader& r, int version) override;

 private:
  int pictureIndex_ = 0;
  TBitmap image_;
};

// Reads a picture file (BMP, JPEG, PNG, ...) into a bitmap; false when it cannot be read.
bool LoadPictureFile(const std::string& path, TBitmap& out);
