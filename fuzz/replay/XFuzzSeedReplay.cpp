// Replays the seeds of the fuzz targets without libFuzzer: the test build
// compiles every target's source into one program (each target's entry
// points renamed, see cmake/FuzzSeeds.cmake), and
//     morix_fuzz_seeds <target> <seed folder or files>...
// runs the named target once over each seed file, in name order, as
// "libFuzzer -timeout=20 <files>" would: the target's LLVMFuzzerInitialize
// first when it has one, then LLVMFuzzerTestOneInput per file. A sanitizer
// report ends the process, and so does an input that takes over 20 seconds
// (named on the error output); a target that is unknown, a seed that cannot
// be read and a folder without seeds fail the run, so a target can never pass
// by running nothing.
#include "XFuzzSeedTargets.h"
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
constexpr unsigned kSecondsPerInput = 20;
// The message of the input under way, written by the alarm's handler.
char timeoutMessage[512];

void onTimeout (int)
{
    const auto ignored = ::write (STDERR_FILENO, timeoutMessage, std::strlen (timeoutMessage));
    (void) ignored;
    std::abort();
}

bool readFile (const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return false;
    bytes.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    return ! in.bad();
}

// The seed files named: a folder stands for its plain files (not its
// subfolders), sorted by name; a file for itself.
bool collectSeeds (int argc, char** argv, std::vector<std::filesystem::path>& seeds)
{
    for (int i = 2; i < argc; ++i)
    {
        const std::filesystem::path arg (argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory (arg, error))
        {
            std::vector<std::filesystem::path> inFolder;
            for (const auto& entry : std::filesystem::directory_iterator (arg, error))
                if (entry.is_regular_file())
                    inFolder.push_back (entry.path());
            if (error)
            {
                std::fprintf (stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
                return false;
            }
            std::sort (inFolder.begin(), inFolder.end());
            seeds.insert (seeds.end(), inFolder.begin(), inFolder.end());
        }
        else if (std::filesystem::is_regular_file (arg, error))
        {
            seeds.push_back (arg);
        }
        else
        {
            std::fprintf (stderr, "no seed file or folder %s\n", argv[i]);
            return false;
        }
    }
    return true;
}
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <target> <seed folder or files>...\n", argv[0]);
        return 2;
    }
    const XFuzzSeedTarget* target = nullptr;
    for (const auto& candidate : XfuzzSeedTargets())
        if (std::strcmp (candidate.name, argv[1]) == 0)
            target = &candidate;
    if (target == nullptr)
    {
        std::fprintf (stderr, "unknown fuzz target %s\n", argv[1]);
        return 2;
    }

    std::vector<std::filesystem::path> seeds;
    if (! collectSeeds (argc, argv, seeds))
        return 1;
    if (seeds.empty())
    {
        std::fprintf (stderr, "%s: no seed files\n", target->name);
        return 1;
    }

    // libFuzzer hands the initialiser the program's own arguments.
    if (target->initialize != nullptr)
        target->initialize (&argc, &argv);

    std::vector<uint8_t> bytes;
    for (const auto& seed : seeds)
    {
        if (! readFile (seed, bytes))
        {
            std::fprintf (stderr, "%s: cannot read %s\n", target->name, seed.c_str());
            return 1;
        }
        std::fprintf (stderr, "%s: %s (%zu bytes)\n", target->name, seed.c_str(), bytes.size());
        std::snprintf (timeoutMessage, sizeof (timeoutMessage), "%s: TIMEOUT, %s still running after %u s\n",
                       target->name, seed.c_str(), kSecondsPerInput);
        // A buffer of exactly the input's size, as libFuzzer passes it, so a
        // read past the end is a report (never a null pointer, even when empty).
        std::unique_ptr<uint8_t[]> input (new uint8_t[bytes.size()]);
        std::copy (bytes.begin(), bytes.end(), input.get());
        std::signal (SIGALRM, onTimeout);
        ::alarm (kSecondsPerInput);
        target->testOneInput (input.get(), bytes.size());
        ::alarm (0);
    }
    std::printf ("%s: %zu seed files run\n", target->name, seeds.size());
    std::fflush (stdout);
    // The end of the process (exit handlers of the target, static objects,
    // the leak check) is bounded too: a hang there is named, not waited out.
    std::snprintf (timeoutMessage, sizeof (timeoutMessage), "%s: TIMEOUT, still ending %u s after the last input\n",
                   target->name, kSecondsPerInput);
    std::signal (SIGALRM, onTimeout);
    ::alarm (kSecondsPerInput);
    return 0;
}
