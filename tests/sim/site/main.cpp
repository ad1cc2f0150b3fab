// morix_site_sim: the simulated site as a program (see SimulatedSite.h).
//
//   morix_site_sim --state-dir DIR [--prefix 10.77.0.] [--first-host 11]
//                  [--heartbeat-to 255.255.255.255] [--with ostra,third]
//                  [--third-ports TCP,UDP]
//
// In DIR: frames.log (every frame received), ready (written once every device
// listens: one "key family model ip mac" a line), commands (lines appended by
// the caller are run in order; each answer is appended to answers), state.txt
// (written by "dump" and at the end). Ends on SIGINT or SIGTERM.
#include "SimulatedSite.h"
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

namespace
{
    std::atomic<bool> stop { false };
    // Only sets the flag; the main loop does the closing work when it next tests it, normally
    // within its 200 ms sleep.
    void onSignal (int) { stop = true; }

    // Writes beside the target and renames over it, so a caller polling for the file sees the old
    // text or the new one, not half of it.
    void writeFile (const std::string& path, const std::string& text)
    {
        const auto temporary = path + ".tmp";
        {
            // The inner scope closes the stream, which flushes it, before the rename.
            std::ofstream out (temporary, std::ios::trunc);
            out << text;
        }
        std::rename (temporary.c_str(), path.c_str());
    }
}

int main (int argc, char** argv)
{
    SimulatedSite::Options options;
    std::string dir;
    // Options come as name and value pairs, hence the step of two.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--state-dir")
            dir = value;
        else if (name == "--prefix")
            options.prefix = value;
        else if (name == "--first-host")
            options.firstHost = std::atoi (value.c_str());
        else if (name == "--heartbeat-to")
            options.heartbeatAddress = value;
        else if (name == "--with")
        {
            options.ostra = value.find ("ostra") != std::string::npos;
            options.thirdParty = value.find ("third") != std::string::npos;
        }
        else if (name == "--third-ports")
        {
            // atoi stops at the comma: "5000,5001" gives TCP 5000 and UDP 5001, while "5000" alone
            // gives 5000 for both.
            options.thirdPartyTcpPort = std::atoi (value.c_str());
            const auto comma = value.find (',');
            options.thirdPartyUdpPort = comma == std::string::npos ? options.thirdPartyTcpPort : std::atoi (value.c_str() + comma + 1);
        }
        else
        {
            std::cerr << "morix_site_sim: unknown option " << name << "\n";
            return 2;
        }
    }
    if (dir.empty())
    {
        std::cerr << "usage: morix_site_sim --state-dir DIR [--prefix 10.77.0.] [--first-host 11] [--heartbeat-to ADDRESS] [--with ostra,third] [--third-ports TCP,UDP]\n";
        return 2;
    }
    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);

    options.frameLog = dir + "/frames.log";
    SimulatedSite site (options);
    std::string ready;
    for (auto& d : site.devices())
        ready += d.key + " " + d.family + " " + d.model + " " + d.ip + " " + d.mac + "\n";
    // Written after the site has been constructed, since its appearance tells the caller to begin.
    writeFile (dir + "/ready", ready);

    const auto commands = dir + "/commands";
    // The offset of the first byte not yet read. The commands file must therefore only be appended
    // to.
    std::streamoff done = 0;
    std::string partial;
    while (! stop)
    {
        site.tick();
        // Opened afresh on each turn, so the file need not exist when the program starts.
        std::ifstream in (commands, std::ios::binary);
        if (in)
        {
            in.seekg (done);
            std::string chunk ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
            done += (std::streamoff) chunk.size();
            // Holds an unfinished line until its end arrives. After reading "dump\nfa", done is 7,
            // "dump" runs and "fa" waits for the next turn.
            partial += chunk;
            for (auto nl = partial.find ('\n'); nl != std::string::npos; nl = partial.find ('\n'))
            {
                const auto line = partial.substr (0, nl);
                partial.erase (0, nl + 1);
                const auto answer = site.command (line);
                // The dump goes to state.txt and the answers file gets just "ok dump". That line
                // is appended last, so a caller that waits for it finds the state already written.
                if (line.rfind ("dump", 0) == 0)
                {
                    writeFile (dir + "/state.txt", answer);
                    site.writeOlderBlocks (dir);
                }
                std::ofstream (dir + "/answers", std::ios::app) << line << " -> " << (line.rfind ("dump", 0) == 0 ? "ok dump" : answer) << "\n";
            }
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }
    // Reached after a signal, so the final state is kept even if no dump was asked for.
    writeFile (dir + "/state.txt", site.dumpState());
    return 0;
}
