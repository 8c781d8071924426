#pragma once

// A frame's strokes as an SVG picture: the same segments in the same order
// (far to near) as the bitmap's, each with its pen's width and colour and
// round caps, on a black background, one unit a pixel. Strokes drawn one
// after the other with the same pen share one path, which keeps the file
// small and changes nothing of the order in which colours cover each
// other. The view the picture shows travels in its metadata, so that the
// viewer can open it again.

#include <string>

struct CStrokeList;

// The namespace of the picture's own metadata element, and its name.
extern const char kSvgViewNamespace[]; // "urn:x-vexlor:view"
extern const char kSvgViewElement[];   // "vexlor:view"

// The whole SVG document; pszView, when not null, goes into the metadata.
std::string FormatSvg(const CStrokeList& strokes, const char* pszView);

// The view text an SVG document carries in its metadata element; false
// when it has none.
bool FindSvgViewText(const std::string& strDocument, std::string* pText);

// Finds the view a PDF written by the viewer carries as the subject of its
// document information ("/Subject (VIEW)", which cairo writes as plain
// text); false when it has none that can be read that way.
bool FindPdfViewText(const std::string& strDocument, std::string* pText);
