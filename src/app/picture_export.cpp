/*
 * Maps each export kind to its file extension and to the code that formats it. SVG, STL and OBJ
 * are formatted here directly; PDF goes through thePdfFormatter, which stays null until a program
 * installs one, so FormatExport refuses PDF until then.
 */
#include "app/picture_export.h"

#include "io/model_files.h"
#include "io/svg_picture.h"

PFN_FORMAT_PDF thePdfFormatter = nullptr;

const char* ExportExtension(EExportKind eKind)
{
    switch (eKind) {
    case EExportKind::Svg:
        return "svg";
    case EExportKind::Pdf:
        return "pdf";
    case EExportKind::Stl:
        return "stl";
    case EExportKind::Obj:
        return "obj";
    }
    // A value outside the enumeration gets an empty extension.
    return "";
}

bool IsModelKind(EExportKind eKind)
{
    return eKind == EExportKind::Stl || eKind == EExportKind::Obj;
}

bool FormatExport(EExportKind eKind, const CStrokeList& strokes, const CTriangleMesh& mesh, const char* pszView,
                  const char* pszTitle, const char* pszMtlName, std::string* pBytes, std::string* pError)
{
    // Picture kinds read only strokes and pszView; model kinds read only mesh, pszTitle and, for
    // OBJ, pszMtlName.
    switch (eKind) {
    case EExportKind::Svg:
        *pBytes = FormatSvg(strokes, pszView);
        return true;
    case EExportKind::Pdf:
        if (thePdfFormatter == nullptr) {
            *pError = "this program makes no PDF";
            return false;
        }
        return thePdfFormatter(strokes, pszView, pBytes, pError);
    case EExportKind::Stl:
        *pBytes = FormatStl(mesh, pszTitle);
        return true;
    case EExportKind::Obj:
        *pBytes = FormatObj(mesh, pszTitle, pszMtlName);
        return true;
    }
    return false;
}
