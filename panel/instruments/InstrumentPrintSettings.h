#pragma once
// The print settings the oscilloscope and the logic analyser keep in their records and their
// windows. Both name the fields alike but for the background flag, which each caller hands
// over as its own member.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Stream.h"

namespace instrument_print {

// Copies the settings between a record's settings and a window (either way).
template <class From, class To>
void CopySettings(const From& f, bool fromBackground, To& t, bool& toBackground) {
  t.PrintOffsetX = f.PrintOffsetX;
  t.PrintOffsetY = f.PrintOffsetY;
  t.PreviewOffsetX = f.PreviewOffsetX;
  t.PreviewOffsetY = f.PreviewOffsetY;
  t.ZoomPosition = f.ZoomPosition;
  t.ZoomFactor = f.ZoomFactor;
  t.Headline = f.Headline;
  t.BlackWhite = f.BlackWhite;
  t.Centre = f.Centre;
  toBackground = fromBackground;
  t.PrinterIndex = f.PrinterIndex;
  t.Orientation = f.Orientation;
  t.Comments = f.Comments;
}

template <class S>
void WriteSettings(TWriter& w, const S& s, bool background) {
  w.Integer(s.PrintOffsetX);
  w.Integer(s.PrintOffsetY);
  w.Integer(s.PreviewOffsetX);
  w.Integer(s.PreviewOffsetY);
  w.Integer(s.ZoomPosition);
  w.Float(s.ZoomFactor);
  w.String(s.Headline);
  w.Boolean(s.BlackWhite);
  w.Boolean(s.Centre);
  w.Boolean(background);
  w.Integer(s.PrinterIndex);
  w.Integer(s.Orientation);
  w.Integer(static_cast<std::int32_t>(s.Comments.size()));
  for (const std::string& l : s.Comments) w.String(l);
}

template <class S>
void ReadSettings(TReader& r, S& s, bool& background) {
  s.PrintOffsetX = r.Integer();
  s.PrintOffsetY = r.Integer();
  s.PreviewOffsetX = r.Integer();
  s.PreviewOffsetY = r.Integer();
  s.ZoomPosition = r.Integer();
  s.ZoomFactor = static_cast<double>(r.Float());
  s.Headline = r.String();
  s.BlackWhite = r.Boolean();
  s.Centre = r.Boolean();
  background = r.Boolean();
  s.PrinterIndex = r.Integer();
  s.Orientation = r.Integer();
  const std::int32_t n = r.Integer();
  // Every line takes at least one byte: a count beyond the record is damage.
  if (n < 0 || static_cast<std::size_t>(n) > r.Remaining()) throw StreamError(StreamError::InvalidValue);
  s.Comments.clear();
  for (std::int32_t i = 0; i < n; ++i) s.Comments.push_back(r.String());
}

}  // namespace instrument_print
