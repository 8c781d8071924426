#pragma once

// A triangle mesh (io/triangle_mesh.h) as the bytes of a model file.

#include <string>

#include "io/triangle_mesh.h"

// Binary STL: an 80-byte header (pszTitle, cut to fit), the triangle count
// and each triangle's normal and corners as little-endian floats.
std::string FormatStl(const CTriangleMesh& mesh, const char* pszTitle);

// OBJ: the points, then each shell as a group of its own with its
// material, faces counter-clockwise from outside; pszMtlName, when not
// null, is the material library it names (FormatMtl's content).
std::string FormatObj(const CTriangleMesh& mesh, const char* pszTitle, const char* pszMtlName);
std::string FormatMtl();
