#pragma once
// Keeps DLLs that lie beside the program (a downloads folder, typically) from
// being loaded: from now on only the system folder is searched, for whatever
// the program or the system loads on demand, and the DLLs that the common
// controls load by name are loaded now from the system folder. Called first
// thing, before any window exists.
void RestrictDllSearchPath();
