#pragma once
// Precompiled header of the tests: the system's own, and the test framework
// every test file includes (parsing the mocking headers alone is a fifth of a
// test file's compile).
#include "core/MorixPch.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
