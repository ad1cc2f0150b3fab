#pragma once
// A Kovra serial-to-Ethernet adapter on 127.0.0.1 (a plain UDP socket of its
// own, system-chosen port): it records every datagram it receives, answers
// the 40-byte discovery message with a description of itself sent to
// `answerPort` (35 bytes, or `answerLength` when set: longer answers are
// padded with 0xEE), and takes a configuration message addressed to its MAC
// with the right adapter code into its settings.
//
//     FakeKovraAdapter adapter;
//     adapter.answerPort = service.XgetServer()->XgetPort();
//     ... the service broadcasts to 127.0.0.1:adapter.port()
#include "core/Juce.h"
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morixtest::fakes
{
    class FakeKovraAdapter
    {
    public:
        struct Settings
        {
            std::array<juce::uint8, 6> mac { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
            juce::uint8 version = 0x12;
            std::array<juce::uint8, 4> targetIP { 192, 168, 1, 10 };
            juce::uint16 targetPort = 4001;
            std::array<juce::uint8, 4> ip { 192, 168, 1, 50 };
            juce::uint16 port = 5000;
            std::array<juce::uint8, 4> gateway { 192, 168, 1, 1 };
            juce::uint8 mode = 2;
            juce::uint32 baudRate = 115200;
            juce::uint8 parameters = 3;
            juce::uint16 id = 0x0102;
            juce::uint8 idType = 1;
            std::array<juce::uint8, 4> mask { 255, 255, 255, 0 };
        };

        explicit FakeKovraAdapter (std::string adapterCode);
        ~FakeKovraAdapter();

        int port() const { return boundPort; }
        std::atomic<int> answerPort { 0 };
        std::atomic<int> answerLength { 35 };

        Settings settings() const;
        void setSettings (const Settings& s);
        // The answer this adapter sends (its layout, least significant byte
        // first, addresses last octet first).
        std::vector<juce::uint8> answer() const;

        bool waitForCount (size_t n, int timeoutMs = 5000);
        std::vector<std::string> received() const;
        int configurationsTaken() const { return taken.load(); }

    private:
        void readLoop();
        void handle (const std::string& datagram);

        const std::string code;
        int fd = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        std::atomic<int> taken { 0 };
        mutable std::mutex lock;
        std::condition_variable arrived;
        Settings state;
        std::vector<std::string> datagrams;
        std::thread reader;
    };
}
