#pragma once
// Fixed-length short strings of element records: a length byte and `capacity` character bytes
// (the bytes after the text are filler, written as zeros and ignored when read).
#include <string>
#include <vector>

#include "core/Stream.h"

void WriteShortString(TWriter& w, const std::string& s, std::size_t capacity);
// A length byte beyond the capacity (damaged data) is cut to the capacity.
std::string ReadShortString(TReader& r, std::size_t capacity);

// A list of lines: an Integer count, then one String per line.
void WriteLines(TWriter& w, const std::vector<std::string>& lines);
// Each line costs at least two bytes, so a damaged count fails at the stream's end instead of
// growing the list without bound.
void ReadLines(TReader& r, std::vector<std::string>& lines);
