#pragma once
// The system's standard controls as the dialogs attach them (the program's own
// controls, derived from these, are in controls/): a push button, a static
// label and an edit field, each with its run-time class.
#include "platform/RuntimeClass.h"
#include "platform/Wnd.h"

class CStatic : public CWnd {
public:
    static const CRuntimeClass classCStatic;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCStatic; }
};

class CButton : public CWnd {
public:
    static const CRuntimeClass classCButton;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCButton; }
};

class CEdit : public CWnd {
public:
    static const CRuntimeClass classCEdit;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCEdit; }
};
