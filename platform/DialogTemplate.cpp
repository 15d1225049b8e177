#include "platform/DialogTemplate.h"

#include "platform/WinApp.h"

namespace {
// A menu, a class or a title: 0xFFFF and an ordinal, or a text ending in 0.
const WORD* SkipNameOrOrdinal(const WORD* p) {
    if (*p == 0xFFFF)
        return p + 2;
    while (*p++ != 0) {
    }
    return p;
}

// Every control's record starts on a DWORD boundary.
const BYTE* AlignToDword(const void* p) {
    return reinterpret_cast<const BYTE*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~static_cast<UINT_PTR>(3));
}
}  // namespace

CDialogTemplate::CDialogTemplate(UINT nIDTemplate) : m_pNextItem(NULL), m_nItemsLeft(0), m_nPointSize(0) {
    HMODULE hModule = AfxGetResourceHandle();
    HRSRC hResource = ::FindResourceA(hModule, MAKEINTRESOURCEA(nIDTemplate), RT_DIALOG);
    // A resource of the module is never freed: no unlocking, no release.
    const DLGTEMPLATE* pHeader =
        hResource ? static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(hModule, hResource))) : NULL;
    // An extended template starts with its version 1 and 0xFFFF.
    if (!pHeader || !(pHeader->style & DS_SETFONT) || HIWORD(pHeader->style) == 0xFFFF)
        return;
    const WORD* p = reinterpret_cast<const WORD*>(pHeader + 1);
    p = SkipNameOrOrdinal(p);  // menu
    p = SkipNameOrOrdinal(p);  // class
    p = SkipNameOrOrdinal(p);  // title
    m_nPointSize = *p++;
    m_pNextItem = AlignToDword(SkipNameOrOrdinal(p));  // the font's name
    m_nItemsLeft = pHeader->cdit;
}

const DLGITEMTEMPLATE* CDialogTemplate::NextItem() {
    if (m_nItemsLeft == 0)
        return NULL;
    --m_nItemsLeft;
    const DLGITEMTEMPLATE* pItem = reinterpret_cast<const DLGITEMTEMPLATE*>(m_pNextItem);
    const WORD* p = reinterpret_cast<const WORD*>(pItem + 1);
    p = SkipNameOrOrdinal(p);  // class
    p = SkipNameOrOrdinal(p);  // title
    WORD nExtraBytes = *p++;
    m_pNextItem = AlignToDword(reinterpret_cast<const BYTE*>(p) + nExtraBytes);
    return pItem;
}
