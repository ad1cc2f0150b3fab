/*
 * Wraps the Linux calls behind an IPv4 UDP send that leaves by a chosen interface. The index found
 * from a local address and the socket address made from a host name are both inputs of the send,
 * which attaches the index to the datagram itself. Nothing is kept between calls.
 */
#include "net/XNetworkInterfaces.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

int XNetworkInterfaces::XgetInterfaceIndexOfAddress (const juce::String& address, juce::String* name)
{
    in_addr wanted {};
    if (inet_pton (AF_INET, address.toRawUTF8(), &wanted) != 1)
        return 0;

    ifaddrs* list = nullptr;
    if (getifaddrs (&list) != 0)
        return 0;

    int index = 0;
    for (auto* i = list; i != nullptr; i = i->ifa_next)
    {
        // An interface without an address is listed with a null ifa_addr, so the null test has to
        // come before the family is read.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || i->ifa_name == nullptr)
            continue;
        const auto* a = reinterpret_cast<const sockaddr_in*> (i->ifa_addr);
        if (a->sin_addr.s_addr != wanted.s_addr)
            continue;
        // Kernel indexes start at 1, which leaves 0 free to mean "not found".
        index = (int) if_nametoindex (i->ifa_name);
        if (name != nullptr)
            *name = i->ifa_name;
        break;
    }
    freeifaddrs (list);
    return index;
}

bool XNetworkInterfaces::XresolveIPv4 (const juce::String& host, int port, void* out)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* info = nullptr;
    if (getaddrinfo (host.toRawUTF8(), nullptr, &hints, &info) != 0 || info == nullptr)
        return false;

    // The AF_INET hint is what makes this fixed-size copy fit the result. Only the first result is
    // used, and its port is set here in network order: 5000 (0x1388) is stored as the bytes 13 88.
    sockaddr_in a {};
    std::memcpy (&a, info->ai_addr, sizeof (a));
    a.sin_port = htons ((uint16_t) port);
    std::memcpy (out, &a, sizeof (a));
    freeaddrinfo (info);
    return true;
}

int XNetworkInterfaces::XsendDatagram (int handle, const void* sockaddrIn, const void* data, int length,
                                       int interfaceIndex, const juce::String& sourceAddress, bool withoutWaiting)
{
    if (handle < 0 || length < 0)
        return -1;

    iovec part { const_cast<void*> (data), (size_t) length };
    msghdr message {};
    message.msg_name = const_cast<void*> (sockaddrIn);
    message.msg_namelen = sizeof (sockaddr_in);
    message.msg_iov = &part;
    message.msg_iovlen = 1;

    // CMSG_SPACE counts the trailing padding, CMSG_LEN does not: on 64-bit Linux the 12-byte
    // in_pktinfo takes 32 bytes of buffer and a cmsg_len of 28.
    alignas (cmsghdr) char control[CMSG_SPACE (sizeof (in_pktinfo))] {};
    if (interfaceIndex > 0)
    {
        message.msg_control = control;
        message.msg_controllen = sizeof (control);
        auto* c = CMSG_FIRSTHDR (&message);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN (sizeof (in_pktinfo));
        in_pktinfo info {};
        info.ipi_ifindex = interfaceIndex;
        inet_pton (AF_INET, sourceAddress.toRawUTF8(), &info.ipi_spec_dst);
        std::memcpy (CMSG_DATA (c), &info, sizeof (info));
    }

    for (;;)
    {
        const auto n = ::sendmsg (handle, &message, MSG_NOSIGNAL | (withoutWaiting ? MSG_DONTWAIT : 0));
        if (n < 0 && errno == EINTR)
            continue;
        // Without withoutWaiting, a full non-blocking socket ends in the plain -1 below.
        if (n < 0 && withoutWaiting && (errno == EAGAIN || errno == EWOULDBLOCK))
            return XWOULD_BLOCK;
        return n < 0 ? -1 : (int) n;
    }
}
