#pragma once
#include <cstring>

// The segment names the service reads and writes, and the comparison of a
// parsed name (bytes and length) with one of them.
namespace XDorvanSegments
{
    constexpr const char* srcMac = "/Int/SrcMac";
    constexpr const char* destMac = "/Int/DestMac";
    constexpr const char* udpTest = "/Int/UdpTest";
    constexpr const char* udpTestResp = "/Int/UdpTestResp";
    constexpr const char* ip = "/Sys/Ip";
    constexpr const char* gateway = "/Sys/Gateway";
    constexpr const char* subnet = "/Sys/Subnet";
    constexpr const char* dns = "/Sys/DNSIp";
    constexpr const char* dhcp = "/Sys/Dhcp";
    constexpr const char* ctrlPort = "/Sys/CtrlPort";
    constexpr const char* updatePort = "/Sys/UpdatePort";
    constexpr const char* status = "/Sys/Status";
    constexpr const char* model = "/Dev/Model";

    inline bool is (const char* name, int length, const char* wanted)
    {
        const auto n = std::strlen (wanted);
        return name != nullptr && length == (int) n && std::memcmp (name, wanted, n) == 0;
    }
}
