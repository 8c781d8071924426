#pragma once

// The uniform family by name: the 47 convex uniform figures of the groups
// A4, B4, F4 and H4 (the snub 24-cell and the grand antiprism among them),
// the 17 prisms of the Platonic and Archimedean solids (the cube's prism is
// the tesseract, so it is not counted again), the p,q-duoprisms and the
// p-gonal antiprismatic prisms. Names and diagrams resolve to one choice;
// the list steps through the named ones in a fixed order.

#include <string>

struct CUniformShape;

struct CUniformChoice
{
    std::string m_strName;     // "rectified 600-cell"; an unnamed diagram is its own name
    std::string m_strDiagram;  // as listed ("o5o3x3o"), "-" for the grand antiprism
    std::string m_strGroup;    // "A4", "B4", "F4", "H4", "prisms", "duoprisms", "antiprismatic prisms"
    std::string m_strFileName; // the name in lower case letters, digits and '-'
    int m_nListIndex = -1;     // place in the family's list, -1 for a figure not listed
};

// The listed figures: the 47 by group, the 17 prisms, the p,q-duoprisms
// with 3 <= p <= q <= 32 and the p-gonal antiprismatic prisms with
// 3 <= p <= 32.
int UniformFamilyCount();
CUniformChoice UniformFamilyMember(int nIndex);
// The group of the member at nIndex ("A4", ..., "duoprisms"), without
// making the member: it takes no memory.
const char* UniformFamilyGroup(int nIndex);

// A figure named by its common name in any case ("Rectified 600-cell",
// "5,8-duoprism", "7-gonal antiprismatic prism"), by its file name
// ("rectified-600-cell", "5-8-duoprism"), or by a diagram ("x3o3o5o",
// "x5o x8o"), read in either direction. False with one line in *pError
// saying what is wrong.
bool FindUniformFigure(const char* pszText, CUniformChoice* pChoice, std::string* pError);

// The figure's construction; false (with the reason) only for a diagram
// that turns out not to be uniform.
bool BuildUniformShape(const CUniformChoice& choice, CUniformShape* pShape, std::string* pError);
