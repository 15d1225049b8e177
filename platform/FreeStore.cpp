// The global operator delete, which every class with a virtual destructor
// refers to. The C++ library's copies make the same call to free() but bring
// unwind tables with them, the only ones left in setup.exe; these replace
// them there. setup.exe has no new expression of its own.
#include <stddef.h>
#include <stdlib.h>

void operator delete(void* p) noexcept { free(p); }

void operator delete(void* p, size_t) noexcept { free(p); }
