#pragma once
// JPEG files of images: the web snapshots of panel elements and the panel icon. Written with
// libjpeg at its default quality.
#include <QImage>
#include <string>

// Encodes the image as a baseline JPEG (RGB, libjpeg's default quality 75); empty on failure.
std::string EncodeJpeg(const QImage& image);
// Writes the image as a JPEG file (atomically: a failed write leaves no half file). False on
// failure.
bool SaveJpegFile(const QImage& image, const std::string& path);
