#pragma once
// Rendering elements off screen for pixel probes; with KEL_RENDER_DIR set, the images are also
// saved there as PNG files for a person to look at.
#include <QImage>
#include <cstdlib>
#include <string>

#include "platform/Graphics.h"

inline void SaveRender(const QImage& img, const std::string& name) {
  const char* dir = std::getenv("KEL_RENDER_DIR");
  if (!dir || !*dir) return;
  img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

inline TColor PixelAt(const QImage& img, int x, int y) {
  QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}
