#pragma once

// Thinning a figure by its classes of edges (K): the classes drawn, as a
// mask with bit k for class k, step through all of them, each class
// alone, then all but each class, and back to all. A figure whose edges
// are of one class has nothing to thin.

#include <string>

// The mask after nMask for a figure of nClasses classes.
unsigned NextEdgeClassMask(unsigned nMask, int nClasses);

// "all 3 classes of edges", "edges of class 2 of 3 alone", "all edges but
// class 2 of 3".
std::string EdgeClassesText(unsigned nMask, int nClasses);

// The view string's writing of a mask: the classes drawn as digits in
// order ("02"); false for text that is none.
std::string EdgeClassesCode(unsigned nMask);
bool ParseEdgeClassesCode(const std::string& strCode, unsigned* pMask);
