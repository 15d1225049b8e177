#pragma once
// Keeps DLLs that lie beside the program (a downloads folder, typically) from
// being loaded: from now on only the system folder is searched, for whatever
// the program or the system loads on demand. Called first thing, before any
// window exists.
void RestrictDllSearchPath();
