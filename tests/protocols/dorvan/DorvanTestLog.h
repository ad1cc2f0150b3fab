#pragma once
#include "support/LogFileCapture.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <string>
#include <vector>

namespace dorvantest
{
    // Sends the log to DorvanSystem.log in the test's HOME for the life of the
    // object (threshold 1) and reads back the texts of the lines written.
    // The log in the test's HOME for the life of the object (threshold 1);
    // "LEVEL|text" for each line, the level name without its padding.
    class LogCapture : public morixtest::LogFileCapture
    {
    public:
        using LogFileCapture::LogFileCapture;
        std::vector<std::string> lines() const { return levelAndTextLines (true); }

        // The lines so far, then forgets them.
        std::vector<std::string> take() const
        {
            auto result = lines();
            clear();
            return result;
        }
    };

    inline std::string error (const std::string& text)
    {
        return "ERROR|" + text;
    }
}
