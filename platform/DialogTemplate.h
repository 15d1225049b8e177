#pragma once
// A dialog template of the program read as the dialog manager reads it: the
// point size of its font and the place of each control in dialog units, in
// the order the dialog manager creates the controls.
#include <windows.h>

class CDialogTemplate {
public:
    // An extended template (DIALOGEX), one without its own font and one that
    // cannot be found all read as empty.
    explicit CDialogTemplate(UINT nIDTemplate);

    // The template's font size in points; 0 when it was not read.
    WORD GetPointSize() const { return m_nPointSize; }
    // The next control's record (its place in dialog units and its id), in
    // template order; null after the last.
    const DLGITEMTEMPLATE* NextItem();

private:
    const BYTE* m_pNextItem;
    WORD m_nItemsLeft;
    WORD m_nPointSize;
};
