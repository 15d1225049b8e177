// A suite whose program ends with exit code 0 in its first test, as one did
// when its crash took the debugger down too: CTest must not count it passed.
#include <gtest/gtest.h>
#include <windows.h>

TEST(EarlyEnd, EndsTheProgramInItsFirstTest) { ExitProcess(0); }

TEST(EarlyEnd, RunsWhenTheFirstIsLeftOut) { SUCCEED(); }
