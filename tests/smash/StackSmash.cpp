// Built with the program's code options and linked with its code, so that it
// is protected the way setup.exe is.
//   stack_smash.exe copy N     copies N bytes into a 16-byte buffer on the stack
//   stack_smash.exe guard FILE writes the stack protector's canary into FILE
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern "C" uintptr_t __stack_chk_guard;

namespace {
char g_source[256];

// The size comes from the command line, so the compiler cannot see the overrun.
int CopyIntoSmallBuffer(size_t length) {
    char buffer[16];
    memcpy(buffer, g_source, length < sizeof(g_source) ? length : sizeof(g_source));
    return buffer[0] + buffer[length % sizeof(buffer)];
}
}  // namespace

int main(int argc, char** argv) {
    memset(g_source, 'A', sizeof(g_source));
    if (argc == 3 && strcmp(argv[1], "copy") == 0)
        return CopyIntoSmallBuffer(strtoul(argv[2], NULL, 10)) == 2 * 'A' ? 0 : 1;
    if (argc == 3 && strcmp(argv[1], "guard") == 0) {
        FILE* file = fopen(argv[2], "w");
        if (!file)
            return 2;
        fprintf(file, "%lu", static_cast<unsigned long>(__stack_chk_guard));
        fclose(file);
        return 0;
    }
    return 3;
}
