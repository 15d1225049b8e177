// The probe's log, and a static object that writes its construction and its
// destruction into it.
#pragma once

void AppendToProbeLog(const char* pszText);

class CProbeObject {
public:
    explicit CProbeObject(const char* pszName);
    ~CProbeObject();

private:
    const char* m_pszName;
};
