/*
 * Builds a fake for each row of a device table and keeps the fakes living afterwards. Frames they
 * receive come back through observers to log, which drops the site's own broadcasts, escapes the
 * rest and keeps each line in memory and, on request, in a file. Moving meters, heartbeats and the
 * end of a restart have no thread here: they advance when tick is called. command changes the
 * fakes directly, or the flags and deadlines in the per-device records that the next tick acts on.
 * The lock covers the log lines alone, so tick and command, which share those records, belong on
 * one thread.
 */
#include "SimulatedSite.h"
#include "OstraProcessor.h"
#include "records/XHalvorinDeviceID.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace
{
    struct Kind
    {
        // The word that picks the device in a command; it also starts the device's lines in the
        // dump and follows the time in the frame log.
        const char* key;
        // Chooses the constructor's branch: true makes a FakeDorvanFarm, false a
        // FakeHalvorinDevice.
        bool current;
        const char* model;      // what the device reports as its model: its definition's NAME
        const char* name;
        const char* version;
        juce::uint16 bootId;    // older family
        // Read for current-family rows alone, where it adds the card's type and a second MAC to
        // the extra information.
        bool dante;
    };

    // A device reports its model name: the processor and the amplifier the
    // NAME of their definition in the shipped device library,
    // "DORVAN_569_16S" (the one current-family processor, offered with a
    // Dante card) and "PIREL-AMP" (the four-channel amplifier); the wall-panel
    // I/O device "DRASK-IO-XLR", the name its family's devices report for the
    // plain model (the shipped device library has no row for it, so the
    // application meets it as a device of an unknown model); the older
    // family's "OLD_HV46900" (boot id 0x2020) and "OLD_HWP01" (mini wall
    // panel, boot id 0x2220).
    const Kind kinds[] {
        { "dsp1", true, "DORVAN_569_16S", "Main Hall DSP", "4.6.2", 0, false },
        { "dsp2", true, "DORVAN_569_16S", "Foyer DSP", "4.6.2", 0, true },
        { "amp", true, "PIREL-AMP", "Stage Amp", "2.3.1", 0, false },
        { "wallio", true, "DRASK-IO-XLR", "Lobby Wall IO", "1.2.2", 0, false },
        { "hv", false, "OLD_HV46900", "Old Hall DSP", "5.4.0", 0x2020, false },
        { "panel", false, "OLD_HWP01", "Old Hall Panel", "2.0.1", 0x2220, false },
    };
    // On request: the processor with the fixed front panel, of the library's processor model.
    const Kind ostraKind { "ostra", true, "DORVAN_569_16S", "Ostra Stage DSP", "4.6.2", 0, false };

    // Takes two digits per byte, so "0A1F" gives the bytes 0A and 1F. An odd last digit is
    // dropped, and "-" gives an empty string, which is how a command writes "no bytes".
    std::string fromHex (const std::string& hex)
    {
        std::string out;
        if (hex == "-")
            return out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back ((char) std::strtol (hex.substr (i, 2).c_str(), nullptr, 16));
        return out;
    }

    // The card type code the Dante card reports: the entry of the library's
    // CARD_DANTE64x64_48K (the processor's default Dante card) in the IO card
    // table (IO_BOARD_T_17) of the processor's model row, DORVAN_DSP_WIDE.
    constexpr const char* kDanteCardType = "17";

    // Where a current-family device keeps the firmware archive it is given.
    constexpr const char* kFirmwareArchive = "/root/tmp/Firmware.zip";

    // The version a current-family firmware archive brings. The image format
    // fixes only its header (checksum, length, hardware type); the site's
    // images carry the text "VERSION=" and the dotted version in the image,
    // the archive's first entry.
    std::string versionInArchive (const std::string& archive)
    {
        // The stream reads the archive's bytes in place (false: no copy), so the string must
        // outlive both the stream and the zip reader.
        juce::MemoryInputStream in (archive.data(), archive.size(), false);
        juce::ZipFile zip (in);
        if (zip.getNumEntries() < 1)
            return {};
        // Entry 0 is the one read, whatever it is called. An empty result, here and at the other
        // early returns, tells tick to keep the version the device already has.
        std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
        if (entry == nullptr)
            return {};
        juce::MemoryBlock bytes;
        entry->readIntoMemoryBlock (bytes);
        const std::string image (static_cast<const char*> (bytes.getData()), bytes.getSize());
        static const std::string marker = "VERSION=";
        const auto at = image.find (marker);
        if (at == std::string::npos)
            return {};
        std::string version;
        // Takes digits and dots up to the first other byte or the end of the image:
        // "VERSION=4.7.0" followed by a zero byte gives "4.7.0". The cast is needed because
        // isdigit is undefined for negative char values.
        for (auto i = at + marker.size(); i < image.size() && (std::isdigit ((unsigned char) image[i]) || image[i] == '.'); ++i)
            version.push_back (image[i]);
        return version;
    }

    double secondsSince (std::chrono::steady_clock::time_point t)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - t).count();
    }
}

SimulatedSite::SimulatedSite (const Options& o)
    : options (o), started (std::chrono::steady_clock::now())
{
    // Opened before any fake exists, since a fake's observer may write to the log from its own
    // thread.
    if (! options.frameLog.empty())
        logFile.open (options.frameLog, std::ios::out | std::ios::trunc);

    // Addresses and MACs are dealt out in table order, so a row put in the middle shifts the ones
    // after it. With the defaults dsp1 is at .11 with a MAC ending in 21, panel at .16 with 26,
    // and ostra, added last, at .17 with 27.
    int host = options.firstHost;
    int macByte = 0x21;
    std::vector<Kind> all (std::begin (kinds), std::end (kinds));
    if (options.ostra)
        all.push_back (ostraKind);
    for (const auto& k : all)
    {
        const std::string ip = options.prefix + std::to_string (host++);
        char mac[32];
        std::snprintf (mac, sizeof (mac), "00-1A-2B-5C-00-%02X", macByte++);
        DeviceInfo info { k.key, k.current ? "current" : "older", k.model, k.name, mac, ip };
        std::string macBytes;
        // Each byte is two digits and a dash, hence the step of 3; strtol stops at the dash by
        // itself.
        for (int b = 0; b < 6; ++b)
            macBytes.push_back ((char) std::strtol (mac + b * 3, nullptr, 16));
        // Both forms are kept because fromTheSite looks for the text in one family's frames and
        // for the six raw bytes in the other's.
        macs.emplace_back (mac, macBytes);

        if (k.current)
        {
            FakeDorvanFarm::Binding b;
            b.address = ip;
            b.controlPort = options.controlPort;
            b.updatePort = options.updatePort;
            b.udpAddress = options.udpAddress;
            b.udpPort = options.dorvanUdpPort;
            b.takesNetworkSettings = true;
            auto d = std::make_unique<Current>();
            d->info = info;
            // One farm per device, each holding a single device, so index 0 is the device in every
            // farm call in this code.
            d->farm = std::make_unique<FakeDorvanFarm> (1, 0x10, b);
            d->farm->editDevice (0, [&] (FakeDorvanFarm::Device& id)
            {
                id.mac = mac;
                id.model = k.model;
                id.name = k.name;
                id.version = k.version;
                id.gateway = options.prefix + "1";
                id.subnet = "255.255.255.0";
                // From position 12 the MAC text holds its last two bytes, so dsp1's serial number
                // is "SIM00-21".
                id.extraInfo = { { "/Dev/MainBoardVersion", "6.1.0" }, { "/Dev/SerialNumber", std::string ("SIM") + (mac + 12) } };
                if (k.dante)
                {
                    char danteMac[32];
                    // macByte has already moved on, so dsp2 (MAC ending in 22) gets a card MAC
                    // ending in 23. The next device ends in 23 too; the fourth byte, 5D instead of
                    // 5C, keeps the two apart.
                    std::snprintf (danteMac, sizeof (danteMac), "00-1A-2B-5D-00-%02X", macByte);
                    id.extraInfo.emplace_back ("/Dev/CardID/Dante", kDanteCardType);
                    id.extraInfo.emplace_back ("/Sys/Dante1/Mac", danteMac);
                }
            });
            // A processor's signal and clip lights and its temperature move by themselves.
            for (int n = 1; n <= 4; ++n)
                for (const char* m : { "/CPU/Input/SP/", "/CPU/Output/SP/", "/CPU/Input/Clip/", "/CPU/Output/Clip/" })
                    d->meters.push_back (m + std::to_string (n));
            // With the sixteen lights above this makes seventeen meters, given to every
            // current-family device, the amplifier and the wall panel included.
            d->meters.push_back ("/CPU/Temperature");
            const std::string key = k.key;
            // The key is captured by value because the observer outlives this pass of the loop. It
            // also holds this, so the site must stay where it was built.
            d->farm->setFrameObserver ([this, key] (int, const std::string& channel, const std::string& frame)
                                       { log (key, channel, frame); });
            if (key == ostraKind.key)
            {
                // It holds a design, with the design information the PC that
                // loaded it stored beside it, and every parameter of its front panel.
                const auto netlist = OstraProcessor::netlist(), schematic = OstraProcessor::schematic();
                d->farm->setBlock (0, "/Dev/Netlist", netlist);
                d->farm->setBlock (0, "/Dev/Schematic", schematic);
                d->farm->setValue (0, "/Dev/ProjectID", "{5C0A7E11-0517-4A2B-9C3D-57A6E0000017}");
                // Hash and size are worked out from the very strings stored above, so the design
                // information always matches the blocks.
                d->farm->setValue (0, "/Dev/Netlist/Hash", FakeDorvanFarm::fileHash (netlist));
                d->farm->setValue (0, "/Dev/Netlist/Size", std::to_string (netlist.size()));
                d->farm->setValue (0, "/Dev/Schematic/Hash", FakeDorvanFarm::fileHash (schematic));
                d->farm->setValue (0, "/Dev/Schematic/Size", std::to_string (schematic.size()));
                for (const auto& p : OstraProcessor::parameters())
                    d->farm->setValue (0, p.path, p.value);
            }
            current.push_back (std::move (d));
        }
        else
        {
            FakeHalvorinDevice::Binding b;
            b.tcpAddress = ip;
            b.tcpPort = options.halvorinTcpPort;
            b.udpAddress = options.udpAddress;
            b.udpPort = options.halvorinUdpPort;
            auto d = std::make_unique<Older>();
            d->info = info;
            d->fake = std::make_unique<FakeHalvorinDevice> (b);
            d->fake->addDevice (mac, k.name, ip);
            // Has to follow addDevice, which creates the device that index 0 refers to.
            d->fake->modifyDevice (0, [&] (XHalvorinDeviceID& id)
            {
                id.XsetModelName (k.model);
                id.XsetVersion (k.version);
                id.XsetBootID (k.bootId);
            });
            d->fake->setPeerAddress (options.heartbeatAddress);
            d->fake->setServicePort (options.halvorinHeartbeatPort);
            const std::string key = k.key;
            d->fake->setFrameObserver ([this, key] (const FakeHalvorinDevice::Frame& f)
            {
                // A bad checksum only lengthens the channel name, to "udp-malformed" for instance.
                // It still begins with "udp", so log filters such frames in the same way.
                log (key, std::string (f.tcp ? "tcp" : "udp") + (f.checksumOk ? "" : "-malformed"),
                     std::string (f.bytes.begin(), f.bytes.end()));
            });
            older.push_back (std::move (d));
        }
    }
    if (options.thirdParty)
    {
        // The offset is fixed, whether or not ostra is there: the table's six rows use offsets 0
        // to 5 and ostra 6. Two more rows in the table would make ostra's address meet this one.
        const std::string ip = options.prefix + std::to_string (options.firstHost + 7);
        thirdInfo = { "third", "other", "-", "Other Maker's Device", "-", ip };
        third = std::make_unique<ThirdPartyDevice> (ThirdPartyDevice::Binding { ip, options.thirdPartyTcpPort, options.thirdPartyUdpPort },
                                                     [this] (const std::string& channel, const std::string& bytes)
                                                     { log ("third", channel, bytes); });
    }
}

// Members are destroyed in reverse order of declaration, and the log's lock, file and lines are
// declared after the fakes. Without these explicit steps they would go first, while observers
// could still be calling log.
SimulatedSite::~SimulatedSite()
{
    // The fakes stop their threads before the log they write to goes.
    third.reset();
    current.clear();
    older.clear();
}

std::string SimulatedSite::escape (const std::string& bytes)
{
    std::string out;
    // Unsigned, so that a byte from 80 up is formatted as two digits and not as a sign-extended
    // negative number. A line feed becomes \x0A, which keeps each frame on one line of the log.
    for (unsigned char c : bytes)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += (char) c;
        else
        {
            char hex[8];
            std::snprintf (hex, sizeof (hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

bool SimulatedSite::fromTheSite (const std::string& bytes) const
{
    // The devices hear each other's broadcasts on the shared UDP ports; the
    // log is of what the application sent.
    for (const auto& mac : macs)
    {
        // The text form may stand anywhere in the frame.
        if (bytes.find ("/Int/SrcMac:" + mac.first) != std::string::npos)
            return true;
        // The binary form needs at least 12 bytes, a first byte of 04 and the six MAC bytes at
        // positions 5 to 10. The size is tested first, which keeps the reads after it within the
        // frame.
        if (bytes.size() > 11 && bytes[0] == 0x04 && bytes.compare (5, 6, mac.second) == 0)
            return true;
    }
    return false;
}

void SimulatedSite::log (const std::string& key, const std::string& channel, const std::string& bytes)
{
    // rfind from position 0 is a "starts with" test. TCP frames skip the filter and are always
    // logged.
    if (channel.rfind ("udp", 0) == 0 && fromTheSite (bytes))
        return;
    const auto ms = (long long) (secondsSince (started) * 1000.0);
    const auto line = std::to_string (ms) + " " + key + " " + channel + " " + escape (bytes);
    std::lock_guard<std::mutex> l (logLock);
    logged.push_back (line);
    if (logFile.is_open())
    {
        logFile << line << '\n';
        // Flushed line by line, so another program can follow the file while the site runs.
        logFile.flush();
    }
}

std::vector<std::string> SimulatedSite::loggedFrames() const
{
    // The copy is made under the lock, as a fake's thread may be adding a line at that moment.
    std::lock_guard<std::mutex> l (logLock);
    return logged;
}

// Current family first, then older, then the third device. ostra therefore comes before hv,
// although its address is higher.
std::vector<SimulatedSite::DeviceInfo> SimulatedSite::devices() const
{
    std::vector<DeviceInfo> out;
    for (auto& d : current)
        out.push_back (d->info);
    for (auto& d : older)
        out.push_back (d->info);
    if (third != nullptr)
        out.push_back (thirdInfo);
    return out;
}

// Null for an unknown key and also for a key of the older family. The site keeps ownership, so the
// pointer is good only as long as the site is.
FakeDorvanFarm* SimulatedSite::dorvan (const std::string& key) const
{
    for (auto& d : current)
        if (d->info.key == key)
            return d->farm.get();
    return nullptr;
}

FakeHalvorinDevice* SimulatedSite::halvorin (const std::string& key) const
{
    for (auto& d : older)
        if (d->info.key == key)
            return d->fake.get();
    return nullptr;
}

void SimulatedSite::moveMeters (Current& d, double t)
{
    // One pattern per meter, chosen by its name: a slow sine, a saw tooth, or
    // a light that blinks; the temperature drifts between 38 and 46 degrees.
    for (size_t i = 0; i < d.meters.size(); ++i)
    {
        const auto& path = d.meters[i];
        // The same path keeps its pattern throughout a run, but std::hash may differ between
        // standard libraries, so no test should count on a certain one. The index i serves as a
        // phase, which keeps meters of the same pattern from moving in step.
        const auto pattern = std::hash<std::string> {} (path) % 3;
        std::string value;
        // Looked up before the name is considered, so a range given by the meter command also
        // takes over the temperature or a clip light.
        const auto level = d.levels.find (path);
        if (level != d.levels.end())
        {
            // A level: a slow sine, a saw tooth, or steps of a quarter of the range.
            double f = 0.0;
            // Each branch keeps f between 0 and 1. The sine takes about 6.3 seconds a turn and the
            // saw tooth 3; the steps change every half second, so with i = 0 and t = 1.5 the third
            // gives 3 / 4 = 0.75.
            if (pattern == 0)
                f = 0.5 + 0.5 * std::sin (t + (double) i);
            else if (pattern == 1)
                f = std::fmod (t / 3.0 + (double) i / 7.0, 1.0);
            else
                f = (double) (((long long) (t * 2.0) + (long long) i) % 5) / 4.0;
            const auto [low, high] = level->second;
            // Both ends can be reached and neither is passed: for the range -60 to 12, f = 0.5
            // gives -60 + 36 = -24.
            value = std::to_string (low + std::llround (f * (double) (high - low)));
        }
        else if (path == "/CPU/Temperature")
            value = std::to_string (42 + (int) std::lround (4.0 * std::sin (t / 20.0)));
        else if (path.find ("/Clip/") != std::string::npos)
            value = std::fmod (t + (double) i, 7.0) < 0.5 ? "1" : "0";
        else if (pattern == 0)
            value = std::sin (t + (double) i) > 0.0 ? "1" : "0";
        else if (pattern == 1)
            value = std::fmod (t * 2.0 + (double) i, 3.0) < 2.0 ? "1" : "0";
        else
            value = ((long long) (t * 4.0) + (long long) i) % 2 == 0 ? "1" : "0";
        d.farm->changeValueAtDevice (0, path, value);
    }
}

// Only silences the device and sets a deadline; tick brings it back once that has passed. A second
// call in the meantime moves the deadline later.
void SimulatedSite::restart (Current& d)
{
    d.farm->setAlive (0, false);
    d.restarting = true;
    d.restartAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (options.currentRestartMs);
}

void SimulatedSite::tick()
{
    const auto now = std::chrono::steady_clock::now();
    const double t = secondsSince (started);
    // Counted from the last beat sent, not from a fixed grid: with a tick every 300 ms the beats
    // come 1.2 seconds apart. After a long pause there is one beat, with no catching up.
    const bool beat = secondsSince (lastHeartbeat) >= 1.0;
    if (beat)
        lastHeartbeat = now;

    for (auto& d : current)
    {
        auto& farm = *d->farm;
        // A firmware run: the device reports upgrading for a few seconds,
        // then restarts (silent while it boots) and comes back ready.
        const bool upgradingNow = (farm.device (0).status & FakeDorvanFarm::kStatusUpgrading) != 0;
        // Notes the time only when the upgrading bit first appears; noting it at each tick would
        // keep the four seconds from ever running out.
        if (upgradingNow && ! d->upgrading)
            d->upgradeSeen = now;
        d->upgrading = upgradingNow;
        // Without the restarting test each later tick would call restart again and push the
        // deadline ahead, and the device would never return. With the default options it falls
        // silent about 4 seconds into the upgrade and is back about 5 seconds later.
        if (d->upgrading && ! d->restarting && secondsSince (d->upgradeSeen) > 4.0)
            restart (*d);
        if (d->restarting && now >= d->restartAt)
        {
            // Back with the firmware it was given, when the archive names its version.
            const auto version = versionInArchive (farm.file (0, kFirmwareArchive));
            farm.editDevice (0, [&version] (FakeDorvanFarm::Device& id)
            {
                // If this bit stayed set, the next tick would take it for a new upgrade and
                // restart the device again.
                id.status &= ~FakeDorvanFarm::kStatusUpgrading;
                if (! version.empty())
                    id.version = version;
            });
            d->upgrading = d->restarting = false;
            // Comes after the edit, so the device is already on its new version and out of the
            // upgrading status when it is heard again.
            farm.setAlive (0, true);
        }
        // Placed after the restart steps because a restarting device is itself not alive; tested
        // earlier, it would never be brought back. A silent device gets neither meter changes nor
        // heartbeats.
        if (! farm.isAlive (0))
            continue;
        moveMeters (*d, t);
        if (beat)
        {
            // Heartbeats go to the PC's port from the device's UDP socket.
            farm.sendHeartbeatTo (0, options.heartbeatAddress, options.heartbeatPort);
        }
    }
    for (auto& d : older)
    {
        tickOlder (*d);
        // The flags are read after tickOlder, so a change it makes to them counts for this same
        // beat.
        if (beat && d->alive && ! d->restarting)
            d->fake->sendHeartbeat (0, olderStatus (*d), options.halvorinHeartbeatPort);
    }
}

std::string SimulatedSite::command (const std::string& line)
{
    std::istringstream in (line);
    std::string verb, key;
    in >> verb >> key;
    if (verb.empty())
        return "ok";
    // Handled before any key is looked up, as dump needs none.
    if (verb == "dump")
        return dumpState();
    // When the third device was not asked for, its key falls through to the "no device" answer
    // below.
    if (key == "third" && third != nullptr)
        return thirdPartyCommand (verb, in);

    Current* c = nullptr;
    Older* o = nullptr;
    for (auto& d : current)
        if (d->info.key == key)
            c = d.get();
    for (auto& d : older)
        if (d->info.key == key)
            o = d.get();
    if (c == nullptr && o == nullptr)
        return "error no device '" + key + "'";

    if (verb == "kill" || verb == "revive")
    {
        const bool alive = verb == "revive";
        if (c != nullptr)
            c->farm->setAlive (0, alive);
        else
        {
            o->alive = alive;
            // A revive during a firmware restart leaves the device silent and does not start it;
            // alive is only noted for later.
            o->fake->setSilent (! alive || o->restarting);
            if (alive && ! o->restarting)
                startOlder (*o);
        }
        return "ok " + verb + " " + key;
    }
    if (verb == "set" && c != nullptr)
    {
        std::string path, value;
        in >> path;
        // The value is the rest of the line, so it may contain spaces. With nothing after the path
        // it is empty, and the parameter is set to an empty text.
        std::getline (in >> std::ws, value);
        if (path.empty() || path[0] != '/')
            return "error set needs a path";
        c->farm->changeValueAtDevice (0, path, value);
        return "ok set " + key + " " + path;
    }
    if (verb == "value" && c != nullptr)
    {
        std::string path;
        in >> path;
        // Escaped, so that a value with line breaks still makes a one-line answer.
        return "ok value " + key + " " + path + " " + SimulatedSite::escape (c->farm->value (0, path));
    }
    if (verb == "meter" && c != nullptr)
    {
        std::string path;
        in >> path;
        if (path.empty() || path[0] != '/')
            return "error meter needs a path";
        long long low = 0, high = 0;
        // Without a readable first number no range is set, and one given earlier stays in force.
        if (in >> low)
        {
            // The range must have some width: "0 10" is taken, "5 5" and "10 0" are refused before
            // anything is stored.
            if (! (in >> high) || high <= low)
                return "error meter needs a path, or a path and a range MIN MAX";
            c->levels[path] = { low, high };
        }
        // A path is listed once, or each tick would write it twice with different phases.
        // Repeating the command with a new range only replaces the range.
        if (std::find (c->meters.begin(), c->meters.end(), path) == c->meters.end())
            c->meters.push_back (path);
        return "ok meter " + key + " " + path;
    }
    if (verb == "fail-next" && c != nullptr)
    {
        int error = 0;
        std::string request;
        in >> error;
        std::getline (in >> std::ws, request);
        // An error that is missing or no number reads as 0 and is refused here too. The request is
        // the rest of the line, spaces included.
        if (error <= 0 || request.empty())
            return "error fail-next needs an error number and a request";
        c->farm->failNext (0, request, error);
        return "ok fail-next " + key;
    }
    if (verb == "finish-upgrade" && c != nullptr)
    {
        // The flag is set by tick, so an upgrade that began after the last tick is not known here
        // yet.
        if (! c->upgrading)
            return "error " + key + " is not upgrading";
        restart (*c);
        return "ok finish-upgrade " + key;
    }
    // The verbs above either return or leave the stream untouched, so faultCommand finds it just
    // behind the key.
    if (c != nullptr)
        if (auto answer = faultCommand (verb, *c, in); ! answer.empty())
            return answer;
    // Also the answer when an older-family device gets a verb that only the current family has.
    return "error unknown command '" + verb + "' for " + key;
}

// Called only when the third device exists, so third is used here without a test.
std::string SimulatedSite::thirdPartyCommand (const std::string& verb, std::istream& in)
{
    std::string a, b;
    in >> a >> b;
    if (verb == "reply" && ! a.empty() && ! b.empty())
    {
        // A trigger of "-" arrives as an empty string, the form that stands for "anything".
        third->addReply (fromHex (a), fromHex (b));
        return "ok reply third";
    }
    if (verb == "forget-replies")
    {
        third->clearReplies();
        return "ok forget-replies third";
    }
    if (verb == "send" && ! a.empty())
        return third->sendUnasked (fromHex (a)) ? "ok send third" : "error third has nobody to send to";
    if (verb == "mode")
    {
        const std::pair<const char*, ThirdPartyDevice::Mode> modes[] {
            { "answer", ThirdPartyDevice::Mode::answer }, { "silent", ThirdPartyDevice::Mode::silent },
            { "garbage", ThirdPartyDevice::Mode::garbage }, { "close", ThirdPartyDevice::Mode::close } };
        // An unknown mode name matches no row and ends in the error below, with the mode
        // unchanged.
        for (const auto& [name, mode] : modes)
            if (a == name)
            {
                third->setMode (mode);
                return "ok mode third " + a;
            }
    }
    return "error unknown command '" + verb + "' for third";
}

std::string SimulatedSite::dumpState() const
{
    std::ostringstream out;
    for (auto& d : current)
    {
        const auto id = d->farm->device (0);
        const auto& k = d->info.key;
        out << k << ".family=current\n" << k << ".alive=" << (d->farm->isAlive (0) ? 1 : 0) << "\n"
            << k << ".name=" << id.name << "\n" << k << ".model=" << id.model << "\n" << k << ".mac=" << id.mac << "\n"
            << k << ".ip=" << id.ip << "\n" << k << ".version=" << id.version << "\n" << k << ".password=" << id.password << "\n"
            << k << ".status=" << id.status << "\n" << k << ".gateway=" << id.gateway << "\n" << k << ".subnet=" << id.subnet << "\n"
            << k << ".dhcp=" << (id.dhcp ? 1 : 0) << "\n" << k << ".dns=" << id.dns << "\n";
        for (const char* block : { "/Dev/Netlist", "/Dev/Schematic" })
            if (d->farm->hasBlock (0, block))
            {
                const auto bytes = d->farm->block (0, block);
                // The path is part of the name, as in "dsp1.block/Dev/Netlist=", followed by the
                // size in bytes and the hash. Two dumps can thus be compared without the contents.
                out << k << ".block" << block << "=" << bytes.size() << " " << FakeDorvanFarm::fileHash (bytes) << "\n";
            }
        if (d->farm->hasFile (0, kFirmwareArchive))
        {
            const auto bytes = d->farm->file (0, kFirmwareArchive);
            out << k << ".file" << kFirmwareArchive << "=" << bytes.size() << " " << FakeDorvanFarm::fileHash (bytes) << "\n";
        }
        // Every slot from 1 to 200 is tried and the empty ones are left out. A preset shows its
        // size but no hash, so a change that keeps the length does not show.
        for (int n = 1; n <= 200; ++n)
        {
            const auto preset = "/Dev/Preset/" + std::to_string (n);
            if (d->farm->hasBlock (0, preset))
                out << k << ".block" << preset << "=" << d->farm->block (0, preset).size() << "\n";
        }
        // One line per subscription under the same name, so whoever reads the dump must not expect
        // names to be unique.
        for (auto& s : d->farm->subscriptions (0))
            out << k << ".subscribed=" << s << "\n";
    }
    for (auto& d : older)
        dumpOlder (out, *d);
    return out.str();
}
