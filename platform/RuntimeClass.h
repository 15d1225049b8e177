#pragma once
// Run-time class information for the classes that ask for it: a name and the
// base class, so that an object can tell what it is without compiler RTTI.
// MFC's shape, member names included.
#include <windows.h>

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* pBase) const {
        for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
            if (p == pBase)
                return TRUE;
        return FALSE;
    }
};
