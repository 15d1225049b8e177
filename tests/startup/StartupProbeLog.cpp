#include "StartupProbeLog.h"

#include <stdio.h>

namespace {
// Linked as a separate object: the run order of the constructors of
// different objects shows too.
CProbeObject g_log("log");

void AppendNamed(const char* pszWhat, const char* pszName) {
    AppendToProbeLog(pszWhat);
    AppendToProbeLog(pszName);
    AppendToProbeLog("\n");
}
}  // namespace

void AppendToProbeLog(const char* pszText) {
    FILE* pFile = fopen("startup.log", "a");
    if (!pFile)
        return;
    fputs(pszText, pFile);
    fclose(pFile);
}

CProbeObject::CProbeObject(const char* pszName) : m_pszName(pszName) { AppendNamed("constructed ", pszName); }

CProbeObject::~CProbeObject() { AppendNamed("destroyed ", m_pszName); }
