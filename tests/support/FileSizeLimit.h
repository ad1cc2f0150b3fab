#pragma once
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace morixtest
{
    // Runs the function while no file of the process may grow past the given
    // number of bytes (as on a full disk: writes beyond it are refused, and
    // SIGXFSZ is ignored), then puts the limit back. Answers the function's
    // result; nothing when the limit could not be set.
    inline std::optional<bool> withFileSizeLimit (rlim_t bytes, const std::function<bool()>& run)
    {
        rlimit saved {};
        if (getrlimit (RLIMIT_FSIZE, &saved) != 0)
            return std::nullopt;
        auto* previous = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        std::optional<bool> result;
        if (setrlimit (RLIMIT_FSIZE, &limited) == 0)
        {
            result = run();
            setrlimit (RLIMIT_FSIZE, &saved);
        }
        std::signal (SIGXFSZ, previous);
        return result;
    }
}
