// In a test program, what a shared helper could not do fails the running
// test where it happened, with the helper's own words.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {
void FailRunningTest(const std::string& what) { ADD_FAILURE() << what; }

struct FailingReports {
    FailingReports() { testing_support::SetFailureReport(&FailRunningTest); }
} g_failingReports;
}  // namespace
