#pragma once
// Precompiled header of the system's own code.
#include "core/Juce.h"
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
