#pragma once

// The reflection group of a Coxeter-Dynkin diagram of four nodes, by its
// mirrors: the unit normal of mirror i (its simple root) makes the angle
// pi - pi / m_ij with the normal of mirror j, m_ij being the branch number
// (2 for unjoined nodes). The normals are the rows of the Cholesky factor
// of that Gram matrix, so they form a lower triangle; the fundamental
// chamber is where every normal has a non-negative product with the point.

struct CCoxeterDiagram;

class CReflectionGroup
{
public:
    double m_adRoot[4][4]; // row i: unit normal of mirror i

    explicit CReflectionGroup(const CCoxeterDiagram& diagram);

    // q = p reflected in mirror i; q may be p.
    void Reflect(int nMirror, const double p[4], double q[4]) const;
    // The point of the chamber whose product with normal i is adDistance[i]:
    // its distance from mirror i.
    void PointAtDistances(const double adDistance[4], double p[4]) const;
};

// Scales p to length 1.
void NormalizePoint(double p[4]);
double PointDistance(const double a[4], const double b[4]);
