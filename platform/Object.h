// CObject, the class library's root of objects that can be written to an archive, and the
// catalogue of serialisable classes.
//
// A serialisable class declares a static CRuntimeClass (its catalogue entry) and enters it
// into the catalogue with a CClassCatalogueEntry object at namespace scope: the entry is
// made once, while the library is loaded, and only read afterwards.
#ifndef HARMONODE_PLATFORM_OBJECT_H
#define HARMONODE_PLATFORM_OBJECT_H

#include <cstdint>

class CArchive;
class CObject;

// Where the class library would send diagnostic dumps; nothing here uses one.
class CDumpContext {};

// The catalogue entry of a class.
struct CRuntimeClass {
    const char* m_lpszClassName;
    std::int32_t m_nObjectSize;
    std::uint32_t m_wSchema;
    CObject* (*m_pfnCreateObject)();  // a new object, or null when memory cannot be had
    const CRuntimeClass* m_pBaseClass;
    const CRuntimeClass* m_pNextClass;  // the catalogue's chain

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* pBase) const;
};

class CObject {
public:
    // Virtual slots in this order: the interface that serialisable classes fill in.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& archive);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Enters a class into the catalogue when the module that holds it is loaded.
struct CClassCatalogueEntry {
    explicit CClassCatalogueEntry(CRuntimeClass& entry) noexcept;
};

// The catalogue entry of the class of that name, or null.
const CRuntimeClass* FindRuntimeClass(const char* szClassName);

#endif
