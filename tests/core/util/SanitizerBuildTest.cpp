// The sanitizer build's own promise: the programs leave the undefined-behaviour
// checks' records out of the globals they register (to start quickly), and
// every other global is still guarded, so reading past the end of a table is
// still reported.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
namespace
{
int guardedTable[4] = { 1, 2, 3, 4 };

// Out of line, so the read is not a known index the compiler can check.
__attribute__ ((noinline)) int readAt (const int* table, int index)
{
    return table[index];
}
}

TEST (SanitizerBuild, AReadPastTheEndOfAGlobalTableIsStillReported)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EQ (readAt (guardedTable, 3), 4);
    EXPECT_DEATH (readAt (guardedTable, 4), "global-buffer-overflow");
}

TEST (SanitizerBuild, ACheckOfUndefinedBehaviourStillReportsWhereItFailed)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    volatile int shift = 40;
    EXPECT_DEATH ({ volatile int v = 1 << shift; (void) v; }, "SanitizerBuildTest.cpp:[0-9]+:[0-9]+: runtime error: shift exponent 40");
}
#endif
