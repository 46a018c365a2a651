#pragma once
// The recorder file ".GRF": a text file, one value per line, lines ending in CR LF, holding a
// recording's time base, axis labels, visible ranges and limits, print headline and comment
// lines, X axis mode and reference time, the samples of every channel and the inscriptions.
// Reading checks every count against the lines that are left before it allocates or loops, so
// a truncated or damaged file is refused as a whole and its reader changes nothing.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TGraphFileSample {
  double x = 0, y = 0;
  friend bool operator==(const TGraphFileSample&, const TGraphFileSample&) = default;
};

struct TGraphFileChannel {
  std::string Unit, Name;
  std::int32_t Color = 0;
  std::vector<TGraphFileSample> Samples;
  friend bool operator==(const TGraphFileChannel&, const TGraphFileChannel&) = default;
};

struct TGraphFileInscription {
  std::string Text;
  long double LabelX = 0, LabelY = 0, PointX = 0, PointY = 0;
  friend bool operator==(const TGraphFileInscription&, const TGraphFileInscription&) = default;
};

struct TGraphFileData {
  // -1: the file has no time base line (the older form); the reader then takes index 6.
  int TimeBaseIndex = 6;
  bool OlderForm = false;
  std::string XLabel, YLabel;
  long double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  long double XMinLimit = -1e33L, XMaxLimit = 1e33L, YMinLimit = -1e20L, YMaxLimit = 1e20L;
  std::string Headline;
  int Version = 40;
  // Only with a version above 39.
  int TimeMode = 1;
  double StartZeit = 0;
  std::vector<std::string> Comments;
  std::vector<TGraphFileChannel> Channels;
  std::vector<TGraphFileInscription> Inscriptions;
  friend bool operator==(const TGraphFileData&, const TGraphFileData&) = default;
};

class GraphFileError : public std::runtime_error {
 public:
  // line: the 1-based line where the file stopped making sense.
  GraphFileError(const std::string& what, int line) : std::runtime_error(what), Line(line) {}
  int Line;
};

// The scientific form of the file: " 1.00000000000000E+0000" (23 characters, "-" for the
// blank of a negative value).
std::string GraphFileFloat(long double v);
// The whole file (version 40, the time base line first).
std::string WriteGraphFile(const TGraphFileData& d);
// Throws GraphFileError for a file that is truncated, names more lines than it has, or holds
// something else where a number belongs.
TGraphFileData ReadGraphFile(std::string_view bytes);
