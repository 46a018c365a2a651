#pragma once
// The 110 built-in switch pictures: eleven switch types in five colours, each with an off
// and an on picture. They are numbered as the program always numbered them: the off picture
// of colour C and type T is 12100 + 100 C + 2 T, the on picture that number + 1. The artwork
// is drawn here; pictures of the transparent types (0, 4, 10) carry their background colour in
// the top-left pixel.
#include "panel/inputs/DibPicture.h"

constexpr int kSwitchPictureBase = 12100;
constexpr int kSwitchTypeCount = 11;
constexpr int kSwitchColourCount = 5;

// The picture of a resource number as a 24-bit BMP; empty for a number that names none.
TDibPicture SwitchPictureResource(int number);
// The background colour of the transparent types' pictures.
TColor SwitchPictureBackground();
