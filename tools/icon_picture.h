#pragma once

// The desktop's menu icon from a picture of the viewer: the middle square
// of the screen, scaled down to the icon's size on a dark rounded tile with
// a grey rim, so that the white figure reads on light and on dark panels.

#include <cstdint>
#include <vector>

// nSize x nSize pixels 0xAARRGGBB, row-major, top row first, from nWidth x
// nHeight pixels 0x00RRGGBB. nSize must be at least 1.
std::vector<uint32_t> MakeIconPicture(const uint32_t* pPixels, int nWidth, int nHeight, int nSize);

// Icons of at most this many pixels a side get the simple drawing: scaled
// down, a picture of the figure is a grey smudge.
constexpr int kSmallIconSize = 24;

// The simple drawing at nSize x nSize (0xAARRGGBB, as above): a tesseract
// seen along its fourth axis, a square in a square with their corners
// joined, in lines a pixel and more wide, on the same tile. data/vexlor.svg
// is the same drawing for any size.
std::vector<uint32_t> MakeSmallIconPicture(int nSize);
