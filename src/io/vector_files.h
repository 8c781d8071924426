#pragma once

// Writing a frame's strokes (gfx/stroke_list.h) as vector picture files,
// and other whole files held in memory, the safe way (safe_file.h): the
// path holds the old file or the whole new one, never a part. With
// pNewPath the file replaces nothing: it takes pszPath if that is free when
// the file is finished, else PATH-2.EXT, PATH-3.EXT and so on, and
// *pNewPath tells which. Each returns false with *pError saying why.

#include <string>

struct CStrokeList;

// The bytes as the whole file.
bool WriteWholeFile(const char* pszPath, const std::string& strBytes, std::string* pError,
                    std::string* pNewPath = nullptr);

// An SVG picture (io/svg_picture.h), carrying pszView when not null.
bool WriteSvgFile(const char* pszPath, const CStrokeList& strokes, const char* pszView, std::string* pError,
                  std::string* pNewPath = nullptr);

// A PDF of one page the picture's size, one point a pixel, drawn by cairo
// from the same strokes; pszView goes into the document's information as
// its subject. The browser's build has no cairo and writes no PDF.
bool WritePdfFile(const char* pszPath, const CStrokeList& strokes, const char* pszView, std::string* pError,
                  std::string* pNewPath = nullptr);

// The same PDF as bytes in memory; false with *pError when cairo fails.
bool FormatPdf(const CStrokeList& strokes, const char* pszView, std::string* pBytes, std::string* pError);
