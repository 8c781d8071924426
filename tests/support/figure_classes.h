#pragma once

#include <memory>
#include <ostream>

#include "figures/cell120.h"
#include "figures/cell600.h"
#include "figures/classic_polytopes.h"
#include "figures/great_circles.h"
#include "figures/icosahedral.h"
#include "figures/mesh.h"
#include "figures/tesseract.h"

// The twelve figure classes by name, each with a way to build one, so that
// a table-driven test can go over every figure without the catalogue (whose
// pens and slots would take part in what the test counts).
class CFigureClass
{
public:
    const char* m_pName;
    std::unique_ptr<CFigure> (*m_pMake)();
};

// A parameterised test shows the class by its name.
inline void PrintTo(const CFigureClass& figure, std::ostream* pOut)
{
    *pOut << figure.m_pName;
}

template <class TFigure>
std::unique_ptr<CFigure> MakeFigure()
{
    return std::make_unique<TFigure>();
}

inline const CFigureClass kFigureClasses[] = {
    {"C5Cell", MakeFigure<C5Cell>},
    {"C16Cell", MakeFigure<C16Cell>},
    {"CTesseract", MakeFigure<CTesseract>},
    {"CTesseractCompound", MakeFigure<CTesseractCompound>},
    {"C24Cell", MakeFigure<C24Cell>},
    {"C600Cell", MakeFigure<C600Cell>},
    {"C120Cell", MakeFigure<C120Cell>},
    {"CLinkedCircles", MakeFigure<CLinkedCircles>},
    {"CGreatHexagons", MakeFigure<CGreatHexagons>},
    {"CTorusGrid", MakeFigure<CTorusGrid>},
    {"CIcosaMeridians", MakeFigure<CIcosaMeridians>},
    {"CIcosaLayers", MakeFigure<CIcosaLayers>},
};
