#pragma once

// The desktop's menu icon from a picture of the viewer: the middle square
// of the screen, scaled down to the icon's size on a dark rounded tile with
// a grey rim, so that the white figure reads on light and on dark panels.

#include <cstdint>
#include <vector>

// nSize x nSize pixels 0xAARRGGBB, row-major, top row first, from nWidth x
// nHeight pixels 0x00RRGGBB. nSize must be at least 1.
std::vector<uint32_t> MakeIconPicture(const uint32_t* pPixels, int nWidth, int nHeight, int nSize);
