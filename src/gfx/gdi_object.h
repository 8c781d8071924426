#pragma once

// What pens and bitmaps share: a device context holds one of each selected,
// and tells them apart by their type.

constexpr unsigned OBJ_PEN = 1;
constexpr unsigned OBJ_BITMAP = 7;

// A drawing object that a device context can hold selected.
class CGdiObject
{
public:
    explicit CGdiObject(unsigned nType) : m_nType(nType) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    unsigned GetObjectType() const { return m_nType; }

private:
    unsigned m_nType;
};
