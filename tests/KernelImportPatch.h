#pragma once
// A test seam: points this program's import of a system function at a
// stand-in while the object lives, so that a test can give the program the
// answers a system gives that Wine does not. Header-only, for the probes
// that are no test programs as well.
#include <windows.h>
#include <string.h>

namespace testing_support {

class ImportPatch {
public:
    ImportPatch(const char* dllName, const char* function, ULONG_PTR standIn) {
        BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(NULL));
        const IMAGE_NT_HEADERS* nt =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
            if (lstrcmpiA(reinterpret_cast<char*>(base + dll->Name), dllName) != 0)
                continue;
            auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
            auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
            for (; name->u1.AddressOfData; ++name, ++slot) {
                if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                    continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
                if (strcmp(reinterpret_cast<char*>(byName->Name), function) == 0)
                    m_pSlot = reinterpret_cast<ULONG_PTR*>(&slot->u1.Function);
            }
        }
        if (m_pSlot)
            m_saved = Swap(standIn);
    }
    ~ImportPatch() {
        if (m_pSlot)
            Swap(m_saved);
    }
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    bool Patched() const { return m_pSlot != NULL; }

private:
    ULONG_PTR Swap(ULONG_PTR value) {
        DWORD protect = 0;
        VirtualProtect(m_pSlot, sizeof(*m_pSlot), PAGE_READWRITE, &protect);
        ULONG_PTR old = *m_pSlot;
        *m_pSlot = value;
        VirtualProtect(m_pSlot, sizeof(*m_pSlot), protect, &protect);
        return old;
    }

    ULONG_PTR* m_pSlot = NULL;
    ULONG_PTR m_saved = 0;
};

// Most stand-ins replace a kernel32 function.
class KernelImportPatch : public ImportPatch {
public:
    KernelImportPatch(const char* function, ULONG_PTR standIn) : ImportPatch("kernel32.dll", function, standIn) {}
};

}  // namespace testing_support
