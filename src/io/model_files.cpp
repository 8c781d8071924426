/*
 * Turns a triangle mesh into binary STL bytes, OBJ text or the matching MTL material library. STL
 * writes each triangle with a unit normal taken from the cross product of its first two edges. OBJ
 * writes every point once, then each shell as a named group whose faces refer back to those points
 * with 1-based indices. The OBJ groups and the MTL both take their material names from
 * kMeshMaterials, so a shell's m_nMaterial must be an index into that table.
 */
#include "io/model_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Names and diffuse colours (red, green, blue from 0 to 1), which FormatMtl writes as Kd lines.
const CMeshMaterial kMeshMaterials[kMeshMaterialCount] = {
    {"vertex", 1.0, 1.0, 1.0},
    {"edge-blue", 0.55, 0.6, 1.0}, // colour scheme 0
    {"edge-red", 1.0, 0.55, 0.55}, // colour scheme 1
};

namespace {

void AppendLittleEndian32(std::string* pOut, uint32_t n)
{
    // Lowest byte first: 0x01020304 appends 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        pOut->push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string* pOut, double d)
{
    // STL stores single-precision floats, so the double is narrowed and its bit pattern is written
    // as a little-endian word.
    const float f = static_cast<float>(d);
    uint32_t n;
    std::memcpy(&n, &f, sizeof n);
    AppendLittleEndian32(pOut, n);
}

} // namespace

std::string FormatStl(const CTriangleMesh& mesh, const char* pszTitle)
{
    std::string out;
    const size_t nTriangles = mesh.Triangles();
    // The header and count take 84 bytes, then each triangle takes 50: twelve floats and a
    // two-byte attribute.
    out.reserve(84 + nTriangles * 50);
    char szHeader[80] = {};
    // A header must not begin with "solid", which readers take for text.
    std::snprintf(szHeader, sizeof szHeader, "binary STL: %s", pszTitle);
    // All 80 bytes go out, including the zeros after the title, so the count always starts at byte
    // 80.
    out.append(szHeader, sizeof szHeader);
    AppendLittleEndian32(&out, static_cast<uint32_t>(nTriangles));
    for (size_t t = 0; t < nTriangles; ++t) {
        const CMeshPoint& a = mesh.m_aPoints[mesh.m_aTriangles[3 * t]];
        const CMeshPoint& b = mesh.m_aPoints[mesh.m_aTriangles[3 * t + 1]];
        const CMeshPoint& c = mesh.m_aPoints[mesh.m_aTriangles[3 * t + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double dLength = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A degenerate triangle has a zero cross product, so its normal stays (0, 0, 0) instead of
        // being divided by zero.
        if (dLength > 0) {
            nx /= dLength;
            ny /= dLength;
            nz /= dLength;
        }
        AppendFloat(&out, nx);
        AppendFloat(&out, ny);
        AppendFloat(&out, nz);
        for (const CMeshPoint* p : {&a, &b, &c}) {
            AppendFloat(&out, p->x);
            AppendFloat(&out, p->y);
            AppendFloat(&out, p->z);
        }
        out.push_back('\0');
        out.push_back('\0');
    }
    return out;
}

std::string FormatObj(const CTriangleMesh& mesh, const char* pszTitle, const char* pszMtlName)
{
    std::string out;
    out.reserve(mesh.m_aPoints.size() * 40 + mesh.Triangles() * 24);
    out += "# ";
    out += pszTitle;
    out += "\n# millimetres; every group is a closed shell, faces counter-clockwise seen from outside\n";
    if (pszMtlName != nullptr) {
        out += "mtllib ";
        out += pszMtlName;
        out += "\n";
    }
    char sz[96];
    for (const CMeshPoint& p : mesh.m_aPoints) {
        std::snprintf(sz, sizeof sz, "v %.5f %.5f %.5f\n", p.x, p.y, p.z);
        out += sz;
    }
    for (const CMeshShell& shell : mesh.m_aShells) {
        out += "g " + shell.m_strName + "\nusemtl " + kMeshMaterials[shell.m_nMaterial].m_pszName + "\n";
        for (size_t t = shell.m_nFirstTriangle; t < shell.m_nFirstTriangle + shell.m_nTriangles; ++t) {
            std::snprintf(sz, sizeof sz, "f %u %u %u\n", mesh.m_aTriangles[3 * t] + 1, mesh.m_aTriangles[3 * t + 1] + 1,
                          mesh.m_aTriangles[3 * t + 2] + 1);
            out += sz;
        }
    }
    return out;
}

std::string FormatMtl()
{
    std::string out = "# the materials of a Vexlor model\n";
    char sz[96];
    for (const CMeshMaterial& material : kMeshMaterials) {
        std::snprintf(sz, sizeof sz, "newmtl %s\nKd %.3f %.3f %.3f\n", material.m_pszName, material.m_dRed,
                      material.m_dGreen, material.m_dBlue);
        out += sz;
    }
    return out;
}
