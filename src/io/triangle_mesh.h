#pragma once

// A model for 3-D printing as triangles, in shells: each shell is a closed
// surface of its own (a tube along an edge, a ball at a vertex) whose
// triangles are wound counter-clockwise seen from outside. Shells may
// overlap; printers' slicers take the union. Written as binary STL or as
// OBJ with a group per shell and a material per kind (io/model_files.h).

#include <cstdint>
#include <string>
#include <vector>

struct CMeshPoint
{
    double x, y, z;
};

struct CMeshShell
{
    std::string m_strName; // the OBJ group: "edge-12", "vertex-3"
    int m_nMaterial;       // index into kMeshMaterials
    size_t m_nFirstTriangle;
    size_t m_nTriangles;
};

struct CMeshMaterial
{
    const char* m_pszName;
    double m_dRed, m_dGreen, m_dBlue;
};

// The vertices' balls, then the edges of either colour scheme.
constexpr int kMeshMaterialCount = 3;
extern const CMeshMaterial kMeshMaterials[kMeshMaterialCount];

struct CTriangleMesh
{
    std::vector<CMeshPoint> m_aPoints;
    std::vector<uint32_t> m_aTriangles; // three point indices a triangle
    std::vector<CMeshShell> m_aShells;

    size_t Triangles() const { return m_aTriangles.size() / 3; }
};
