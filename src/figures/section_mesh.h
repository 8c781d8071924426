#pragma once

// A section drawn as a wire frame: every arc cut into short great-circle
// pieces (one every 4 degrees of its own circle), every cut point a small
// star of three crossing strokes, 0.012 long on the sphere each way, so
// that wide near pens make a disc of it and thin far ones still show it.
// Arcs take colour scheme 0, points scheme 1. Built anew for each section.

#include "figures/mesh.h"

struct CFigureSection;

class CSectionMesh : public CFigure
{
public:
    explicit CSectionMesh(const CFigureSection& section);
};
