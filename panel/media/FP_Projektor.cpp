#include "panel/media/FP_Projektor.h"

#include <QImage>
#include <QImageReader>
#include <cmath>

#include "core/Limits.h"
#include "core/Publics.h"
#include "core/Stream.h"
#include "core/Translator.h"
#include "panel/FP_Registry.h"
#include "panel/dialogs/DLG_Projektor.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/qt/QtStrings.h"

static TFPElementRegistrar<TProjektor> g_regProjektor("TProjektor");

namespace {
// Slides beyond this count come from damaged data.
constexpr int kMaxSlides = 100000;
}  // namespace

bool LoadPictureFile(const std::string& path, TBitmap& out) {
  if (!files::FileExists(path)) return false;
  QImageReader reader(PathQ(path));
  reader.setAutoTransform(true);
  QSize size = reader.size();
  // The picture's own header names its size; a huge one is refused before it is decoded.
  if (size.isValid() && (size.width() > 16384 || size.height() > 16384)) return false;
  QImage img = reader.read();
  if (img.isNull()) return false;
  img = img.convertToFormat(QImage::Format_RGB32);
  TBitmap b(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    std::copy(line, line + img.width(), b.Bits() + static_cast<std::size_t>(y) * img.width());
  }
  out = std::move(b);
  return true;
}

TProjektor::TProjektor(QWidget* owner) : TFP_Element(owner) {
  HintergrundWieFrontplatte = true;
  SetHintergrundFarbe(PanelColor);
  setGeometry(x(), y(), 128, 96);
  setMinimumSize(16, 16);
  OpenSettingsOnDblClick();
  static const std::string hints[3] = {"Projektor", "Projector", "Projecteur"};
  Hint = ByLanguage(hints);
}

void TProjektor::ShowSlide(int n) {
  if (n == pictureIndex_) return;
  const int count = static_cast<int>(Slides.size());
  if (n > count) {
    n = count;
    if (n == pictureIndex_) return;
  }
  pictureIndex_ = n;
  image_ = TBitmap();
  if (n > 0) {
    std::string path = FindDataFile(Slides[n - 1]);
    if (LoadPictureFile(path, image_) && image_.Height() > 0) {
      int w = static_cast<int>(std::lround(static_cast<double>(image_.Width()) / image_.Height() * height()));
      resize(limits::Extent(std::max(w, 16)), height());
    }
  }
  update();
}

void TProjektor::Paint(Canvas& c) {
  TFP_Element::Paint(c);
  const int fw = FrameWidth();
  c.Pen.SetWidth(0);
  c.Pen.SetStyle(psDot);
  c.Brush.SetColor(HintergrundFarbe());
  c.Brush.SetStyle(GetBisteTransparent() ? bsClear : bsSolid);
  if (userEdit) {
    c.Pen.SetColor(clBlack);
    c.Rectangle(fw, fw, width() - fw, height() - fw);
  } else {
    c.Pen.SetColor(PanelColor);
    if (!GetBisteTransparent()) c.Rectangle(fw, fw, width() - fw, height() - fw);
  }
  c.Pen.SetStyle(psSolid);
  // The picture covers the whole client area, stretched.
  if (!image_.Empty()) c.StretchDraw(TRect{0, 0, width(), height()}, image_);
}

int TProjektor::Eigenschaften() {
  int r = ProjektorEigenschaften(*this);
  // The current slide is loaded again: the list may have changed under its number.
  int old = pictureIndex_;
  pictureIndex_ = -1;
  ShowSlide(old);
  return r;
}

void TProjektor::writeToStream(TWriter& w) {
  TFP_Element::writeToStream(w);
  w.Integer(width());
  w.Integer(height());
  w.Integer(static_cast<std::int32_t>(Slides.size()) - 1);
  for (const std::string& s : Slides) w.String(s);
}

void TProjektor::readFromStream(TReader& r, int version) {
  TFP_Element::readFromStream(r, version);
  const int w = r.Integer(), h = r.Integer();
  const std::int32_t last = r.Integer();
  // Every name takes at least its tag byte.
  if (last < -1 || last >= kMaxSlides || static_cast<std::size_t>(last + 1) > r.Remaining())
    throw StreamError(StreamError::InvalidValue);
  std::vector<std::string> slides;
  // Kept as stored, found at each showing (ShowSlide): a "./rest" row names its file below the
  // project's folder wherever that folder is moved, and a save writes back what was read, never
  // the full name its field may not hold.
  for (std::int32_t i = 0; i <= last; ++i) slides.push_back(r.String());
  Slides = std::move(slides);
  resize(limits::Extent(w), limits::Extent(h));
  pictureIndex_ = 0;
  image_ = TBitmap();
}
