// The older family's devices of the simulated site beyond what their fake
// answers by itself: the start of a device (its device information broadcast
// once, then a heartbeat every second), the restart into new firmware after
// the upgrade-run command, and the state a scenario compares.
#include "SimulatedSite.h"
#include "protocols/halvorin/XHalvorinCPUCommands.h"
#include <cctype>
#include <cstdio>
#include <fstream>

namespace
{
    // The version a firmware image brings. The Parts fix no place for it in
    // an older-family image (only its trailer: hardware id and subtype); the
    // site's images carry the text "VERSION=" and the dotted version.
    std::string versionIn (const std::vector<juce::uint8>& image)
    {
        static const std::string marker = "VERSION=";
        const std::string text (image.begin(), image.end());
        const auto at = text.find (marker);
        if (at == std::string::npos)
            return {};
        std::string version;
        for (auto i = at + marker.size(); i < text.size() && (std::isdigit ((unsigned char) text[i]) || text[i] == '.'); ++i)
            version.push_back (text[i]);
        return version;
    }

    std::string hex32 (const std::vector<juce::uint8>& bytes)
    {
        // FNV-1a, enough to tell two stored blocks apart in a dump.
        juce::uint32 h = 2166136261u;
        for (auto b : bytes)
            h = (h ^ b) * 16777619u;
        char text[16];
        std::snprintf (text, sizeof (text), "%08x", h);
        return text;
    }
}

void SimulatedSite::startOlder (Older& d)
{
    // A device that starts tells the network who it is, unasked; its
    // heartbeats follow once a second.
    d.fake->resetTransfers (0);
    d.fake->sendDeviceInfo (0, options.halvorinHeartbeatPort);
}

void SimulatedSite::tickOlder (Older& d)
{
    const auto now = std::chrono::steady_clock::now();
    // A restart begun at an earlier tick ends once its time is up.
    if (d.restarting && now >= d.restartAt)
    {
        d.restarting = false;
        if (! d.newVersion.empty())
        {
            const auto version = d.newVersion;
            d.fake->modifyDevice (0, [&version] (XHalvorinDeviceID& id) { id.XsetVersion (version); });
        }
        if (d.alive)
        {
            d.fake->setSilent (false);
            startOlder (d);
        }
        return;
    }
    const auto state = d.fake->state (0);
    if (state.upgradeRequested && ! d.restarting)
    {
        // The upgrade-run command: the device restarts into the firmware it
        // holds (silent meanwhile) and comes back with that firmware's version.
        d.fake->modifyState (0, [] (FakeHalvorinDevice::State& s) { s.upgradeRequested = false; });
        d.newVersion = versionIn (state.firmware);
        d.restarting = true;
        d.restartAt = now + std::chrono::milliseconds (options.olderRestartMs);
        d.fake->setSilent (true);
    }
}

juce::uint16 SimulatedSite::olderStatus (const Older& d)
{
    // A device reports its front panel flashing (bit 0x2) and its audio
    // muted (bit 0x4) in its heartbeat's status word: the actions the
    // system sends for them (0x000D and 0x002A, 1 on, 0 off) stay in force
    // until the next one.
    const auto s = d.fake->state (0);
    const auto on = [&s] (juce::uint16 command)
    {
        const auto a = s.actions.find (command);
        return a != s.actions.end() && a->second != 0;
    };
    return (juce::uint16) ((on (XHalvorinCPUCommands::XPROXY_ACTION) ? 0x2 : 0) | (on (XHalvorinCPUCommands::XPROXY_ACTION_2) ? 0x4 : 0));
}

void SimulatedSite::dumpOlder (std::ostream& out, const Older& d) const
{
    const auto& k = d.info.key;
    const auto s = d.fake->state (0);
    std::string version, name;
    d.fake->modifyDevice (0, [&] (XHalvorinDeviceID& id) { version = id.XgetVersion().toStdString(); name = id.XgetName().toStdString(); });
    out << k << ".family=older\n" << k << ".alive=" << (d.alive && ! d.restarting ? 1 : 0) << "\n" << k << ".name=" << name << "\n"
        << k << ".model=" << d.info.model << "\n" << k << ".mac=" << d.info.mac << "\n" << k << ".ip=" << d.info.ip << "\n"
        << k << ".version=" << version << "\n" << k << ".preset=" << s.lastRecalledPreset << "\n"
        << k << ".netlist=" << s.netlist.size() << " " << hex32 (s.netlist) << "\n"
        << k << ".netlistInfo=" << s.netlistSize << " " << s.netlistHash << "\n"
        << k << ".schematic=" << s.schematic.size() << " " << hex32 (s.schematic) << "\n"
        << k << ".schematicInfo=" << s.schematicSize << " " << s.schematicHash << "\n"
        << k << ".thirdParty=" << s.thirdParty.size() << " " << hex32 (s.thirdParty) << "\n"
        << k << ".firmware=" << s.firmware.size() << "\n" << k << ".status=" << olderStatus (d) << "\n";
    for (size_t p = 0; p < s.presets.size(); ++p)
        if (! s.presets[p].empty())
            out << k << ".preset/" << p << "=" << s.presets[p].size() << " " << hex32 (s.presets[p]) << "\n";
    for (const auto& [command, count] : s.commandCounts)
    {
        char word[8];
        std::snprintf (word, sizeof (word), "%04X", command);
        out << k << ".command/" << word << "=" << count << "\n";
    }
}

void SimulatedSite::writeOlderBlocks (const std::string& folder) const
{
    // The blocks each older-family device holds, byte for byte, for a
    // scenario to compare with what the application compiled.
    for (const auto& d : older)
    {
        const auto s = d->fake->state (0);
        const std::pair<const char*, const std::vector<juce::uint8>*> blocks[] {
            { "netlist", &s.netlist }, { "schematic", &s.schematic }, { "thirdParty", &s.thirdParty }, { "firmware", &s.firmware },
        };
        for (const auto& [name, bytes] : blocks)
            if (! bytes->empty())
                std::ofstream (folder + "/" + d->info.key + "." + name + ".bin", std::ios::binary | std::ios::trunc)
                    .write ((const char*) bytes->data(), (std::streamsize) bytes->size());
        for (size_t p = 0; p < s.presets.size(); ++p)
            if (! s.presets[p].empty())
                std::ofstream (folder + "/" + d->info.key + ".preset" + std::to_string (p) + ".bin", std::ios::binary | std::ios::trunc)
                    .write ((const char*) s.presets[p].data(), (std::streamsize) s.presets[p].size());
    }
}
