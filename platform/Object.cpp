#include "platform/Object.h"

#include <cstring>

namespace {
// Head of the catalogue's chain. Written only while the module's static objects are
// constructed (one thread, before any entry point can be called); read-only afterwards.
const CRuntimeClass* g_pFirstClass = nullptr;
}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFFu,
                                             nullptr,   nullptr,         nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBase) return true;
    }
    return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

CClassCatalogueEntry::CClassCatalogueEntry(CRuntimeClass& entry) noexcept
{
    entry.m_pNextClass = g_pFirstClass;
    g_pFirstClass = &entry;
}

const CRuntimeClass* FindRuntimeClass(const char* szClassName)
{
    if (szClassName == nullptr) return nullptr;
    for (const CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (std::strcmp(p->m_lpszClassName, szClassName) == 0) return p;
    }
    return nullptr;
}
