#pragma once

// The view a picture carries. Every picture the viewer and vexlor-snap save
// holds its view string in a PNG text chunk with the keyword kViewKeyword;
// reading it back needs no decoding of the picture: the chunks are walked
// until that one is found.

#include <string>

#include "app/view_string.h"

extern const char kViewKeyword[]; // "Vexlor view"

// Finds the view text in the PNG file at pszPath; false with *pError saying
// why (no such file, not a PNG picture, no view in it, a damaged chunk).
bool ReadPictureViewText(const char* pszPath, std::string* pText, std::string* pError);

// As above, and reads the text as a view string.
bool ReadPictureView(const char* pszPath, CViewState* pView, std::string* pError);
