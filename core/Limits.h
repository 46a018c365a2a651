#pragma once
// What the program can honour of the sizes, counts, depths and positions a file, record or
// stream gives. Every reader of outside bytes checks such a field against these before it
// allocates, loops or recurses on it: a value no writer of ours makes is either refused with
// StreamError(InvalidValue), where no sensible object can be built from it (panel numbers,
// nesting, positions on the board), or clamped, where the record stays usable and only looks
// differ (element and frame sizes, positions on a panel).
#include <algorithm>
#include <cstddef>

#include "core/Stream.h"

namespace limits {

// The board is 20000 units square; objects lie on it, or at most one board size around it.
constexpr int kBoardExtent = 20000;
constexpr int kMinBoardCoord = -kBoardExtent;
constexpr int kMaxBoardCoord = 2 * kBoardExtent;
// Macros inside macros. Real projects nest a few levels; deeper files are refused before the
// reader recurses further.
constexpr int kMaxMakroDepth = 64;

// Panel elements, macro designs, windows and pictures: at most 4096 pixels wide and high, more
// than a 4K screen shows (the background snapshot of such a transparent element is 64 MB);
// frames at most 1024 pixels wide.
constexpr int kMaxElementExtent = 4096;
constexpr int kMaxFrameWidth = 1024;
// Left and Top of an element or window.
constexpr int kMaxPanelCoord = 32767;
// Panel numbers (tabs, counted from 0). The element record could carry up to 9999 (it stores
// number - 10000 as a negative Integer), but every panel is a tab of the panel window, and the
// toolkit's tab strip lays out all its tabs on each one added: 256 panels open in a fraction of
// a second, ten thousand take minutes. No real project comes near 256 panels.
constexpr int kMaxPanelNumber = 255;

// Points of a correction table, from a record or an imported text file: more than any table
// typed or imported by hand; also bounds the sorted inserts of an import.
constexpr int kMaxCorrectionPoints = 10000;
// Lines a line reader keeps of its text file (8 bytes of index each); further lines count as
// absent.
constexpr std::size_t kMaxTextFileLines = 4u << 20;

inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline int Extent(int v) { return std::clamp(v, 0, kMaxElementExtent); }
inline int FrameWidth(int v) { return std::clamp(v, 0, kMaxFrameWidth); }
inline int PanelCoord(int v) { return std::clamp(v, -kMaxPanelCoord, kMaxPanelCoord); }
// Font heights (negative: character height without leading) are element sizes too.
inline int FontHeight(int v) { return std::clamp(v, -kMaxElementExtent, kMaxElementExtent); }

// The value when it lies in [lo, hi]; otherwise the stream is refused.
inline int Checked(int v, int lo, int hi) {
  if (v < lo || v > hi) throw StreamError(StreamError::InvalidValue);
  return v;
}
inline int BoardCoord(int v) { return Checked(v, kMinBoardCoord, kMaxBoardCoord); }
inline int PanelNumber(int v) { return Checked(v, 0, kMaxPanelNumber); }

}  // namespace limits
