#pragma once
// How the simulated devices cut what they receive into frames, header-only so
// that the fuzz target of the simulated site runs exactly this code:
//
//   - current family: frames from ESC (0x1B) to CR (0x0D) in a TCP stream or
//     a datagram; bytes before an ESC are dropped (reported as skipped), an
//     unfinished frame waits for more bytes, up to kMaxPending;
//   - older family: frames from 0x04 with the length at bytes 1-2 (0xFFFF:
//     the 32-bit length at bytes 21-24, an extended frame), ending with 0x05
//     at length + 1; a frame whose end byte is missing is reported malformed
//     and its start byte dropped, so that the reader finds the next frame.
//
//     std::string pending;
//     devicebytes::takeDorvanFrames (pending, received, [&] (const std::string& frame) { ... },
//                                    [&] (const std::string& skipped) { log it });
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace devicebytes
{
    // More than this unframed is dropped: a device's receive buffer is bounded.
    constexpr size_t kMaxPending = 4u << 20;

    inline bool isStringCommand (const std::string& word)
    {
        return word == "DevInfo" || word == "HeartBeat" || word == "GetStr" || word == "SetStr" || word == "UpdateStr"
            || word == "GetFileInfo" || word == "DeleteFile" || word == "Run" || word == "Reset" || word == "SetEthernet";
    }

    inline bool isBinaryCommand (const std::string& word)
    {
        return word == "ProjectGroup" || word == "Upload" || word == "Download" || word == "UploadFile" || word == "DownloadFile";
    }

    // The command words a device knows (the numeric ones are the rest).
    inline bool isKnownCommand (const std::string& word)
    {
        static const char* const numeric[] { "Ok", "Error", "KeepAlive", "Get", "Set", "Subscribe", "Unsubscribe",
                                             "Update", "Lock", "Unlock" };
        for (const char* w : numeric)
            if (word == w)
                return true;
        return isStringCommand (word) || isBinaryCommand (word);
    }

    // Appends the bytes and hands on every complete current-family frame.
    inline void takeDorvanFrames (std::string& pending, const char* data, size_t size,
                                  const std::function<void (const std::string&)>& frame,
                                  const std::function<void (const std::string&)>& skipped = {})
    {
        pending.append (data, size);
        for (;;)
        {
            const auto start = pending.find ('\x1b');
            if (start == std::string::npos)
            {
                if (! pending.empty() && skipped)
                    skipped (pending);
                pending.clear();
                return;
            }
            if (start > 0 && skipped)
                skipped (pending.substr (0, start));
            const auto end = pending.find ('\r', start);
            if (end == std::string::npos)
            {
                pending.erase (0, start);
                if (pending.size() > kMaxPending)
                {
                    if (skipped)
                        skipped (pending);
                    pending.clear();
                }
                return;
            }
            const auto whole = pending.substr (start, end - start + 1);
            pending.erase (0, end + 1);
            frame (whole);
        }
    }

    struct DorvanFrame
    {
        std::string command;
        std::vector<std::pair<std::string, std::string>> segments;
        bool wellFormed = false;    // a known command word, every segment "/name:value" to the end
    };

    // A frame ESC .. CR read as a device reads it: the command word up to the
    // first blank, then segments "/name:value" separated by ";" (string
    // commands: each value ended by a zero byte). Binary values are kept
    // encoded.
    inline DorvanFrame parseDorvanFrame (const std::string& frame)
    {
        DorvanFrame p;
        if (frame.size() < 2 || frame.front() != '\x1b' || frame.back() != '\r')
            return p;
        const size_t end = frame.size() - 1;     // the CR
        const auto blank = frame.find (' ');
        if (blank == std::string::npos || blank > end)
        {
            p.command = frame.substr (1, end - 1);
            p.wellFormed = isKnownCommand (p.command);
            return p;
        }
        p.command = frame.substr (1, blank - 1);
        const bool text = isStringCommand (p.command);
        const bool binary = isBinaryCommand (p.command);
        size_t i = blank + 1;
        while (i < end && frame[i] == '/')
        {
            const auto colon = frame.find (':', i);
            if (colon == std::string::npos || colon >= end)
                break;
            std::string name = frame.substr (i, colon - i);
            size_t v = colon + 1, stop = v;
            if (binary)
                stop = end;     // one segment; its value may hold any byte but CR
            else if (text)
                while (stop < end && frame[stop] != '\0') ++stop;
            else
                while (stop < end && frame[stop] != ';') ++stop;
            p.segments.emplace_back (name, frame.substr (v, stop - v));
            i = stop + (text && stop < end ? 1 : 0);
            if (i < end && frame[i] == ';')
                ++i;
        }
        p.wellFormed = isKnownCommand (p.command) && i >= end;
        return p;
    }

    // Appends the bytes and hands on every older-family frame; a start byte
    // whose frame does not end where its length says is reported and dropped.
    inline void takeHalvorinFrames (std::vector<uint8_t>& pending, const uint8_t* data, size_t size,
                                    const std::function<void (const std::vector<uint8_t>&)>& frame,
                                    const std::function<void (const std::vector<uint8_t>&)>& malformed = {})
    {
        pending.insert (pending.end(), data, data + size);
        size_t at = 0;
        std::vector<uint8_t> junk;
        const auto flushJunk = [&]
        {
            if (! junk.empty() && malformed)
                malformed (junk);
            junk.clear();
        };
        while (pending.size() - at >= 3)
        {
            if (pending[at] != 0x04)
            {
                junk.push_back (pending[at++]);
                continue;
            }
            size_t length = ((size_t) pending[at + 1] << 8) | pending[at + 2];
            if (length == 0xFFFF)
            {
                if (pending.size() - at < 25)
                    break;
                length = ((size_t) pending[at + 21] << 24) | ((size_t) pending[at + 22] << 16) | ((size_t) pending[at + 23] << 8)
                         | pending[at + 24];
            }
            if (length < 18 || length > kMaxPending)
            {
                junk.push_back (pending[at++]);
                continue;
            }
            if (pending.size() - at < length + 2)
                break;
            if (pending[at + length + 1] != 0x05)
            {
                junk.push_back (pending[at++]);
                continue;
            }
            flushJunk();
            frame (std::vector<uint8_t> (pending.begin() + (std::ptrdiff_t) at, pending.begin() + (std::ptrdiff_t) (at + length + 2)));
            at += length + 2;
        }
        flushJunk();
        pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) at);
    }
}
