#pragma once

// The picture on the screen as a vector picture (SVG, PDF) and the figure's
// 3-D picture as a model for 3-D printing (STL, OBJ), made as whole files
// in memory; the desktop's keys save them beside F12's pictures and
// vexlor-snap writes them where it is told.

#include <string>

#include "app/tube_model.h"
#include "gfx/stroke_list.h"
#include "io/triangle_mesh.h"

enum class EExportKind
{
    Svg,
    Pdf,
    Stl,
    Obj,
};

// Makes a PDF of strokes carrying pszView; installed by the programs that
// link cairo (the core and the page make none).
typedef bool (*PFN_FORMAT_PDF)(const CStrokeList& strokes, const char* pszView, std::string* pBytes,
                               std::string* pError);
extern PFN_FORMAT_PDF thePdfFormatter;

// "svg", "pdf", "stl", "obj".
const char* ExportExtension(EExportKind eKind);
bool IsModelKind(EExportKind eKind);

// The file's bytes: a picture from strokes (carrying pszView), or a model
// from mesh (titled pszTitle; an OBJ names pszMtlName as its materials
// when that is not null). False with *pError when it cannot be made.
bool FormatExport(EExportKind eKind, const CStrokeList& strokes, const CTriangleMesh& mesh, const char* pszView,
                  const char* pszTitle, const char* pszMtlName, std::string* pBytes, std::string* pError);
