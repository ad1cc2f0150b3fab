#include "core/app/XLog.h"
#include <gtest/gtest.h>
TEST (XLog, placeholder_compiles) { EXPECT_EQ (XUtilityLog::XgetLogLevelName (1), "ERROR  "); }
