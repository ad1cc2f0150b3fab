#pragma once
// A device of another maker, as the site plays it: it speaks no protocol of
// its own but the one a test gives it. A TCP listener and a UDP socket on the
// device's address record every byte received (the observer gets each
// received chunk, as it arrives); the device answers with the replies the
// test configured (the first reply whose trigger bytes have arrived since the
// last answer; an empty trigger answers anything), and sends bytes unasked
// on command (to every open TCP connection, and to the last UDP sender).
//
// Faults a real device shows: it may stay silent, answer garbage, or close
// a connection as soon as bytes arrive.
//
//     ThirdPartyDevice d ({ "10.77.0.18", 5000, 5000 }, observer);
//     d.addReply ("\x02" "GET VOL\x03", "\x02" "VOL 42\x03");
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ThirdPartyDevice
{
public:
    struct Binding
    {
        std::string address = "127.0.0.1";
        int tcpPort = 0;     // 0: the system picks
        int udpPort = 0;     // 0: the system picks; -1: no UDP socket
    };
    enum class Mode { answer, silent, garbage, close };

    // Channel "tcp" or "udp", and the bytes. Called on the device's thread.
    using Observer = std::function<void (const std::string& channel, const std::string& bytes)>;

    ThirdPartyDevice (const Binding& binding, Observer observer);
    ~ThirdPartyDevice();

    int tcpPort() const { return boundTcp; }
    int udpPort() const { return boundUdp; }
    bool listening() const { return tcpListener >= 0; }

    void addReply (const std::string& trigger, const std::string& reply);
    void clearReplies();
    void setMode (Mode mode);
    // False when nobody is there to send to.
    bool sendUnasked (const std::string& bytes);

    // Everything received so far on a channel, in order.
    std::string received (const std::string& channel) const;
    int openConnections() const;

    // The bytes a garbage-answering device sends.
    static const std::string& garbage();

private:
    struct Connection
    {
        int fd = -1;
        std::string pending;     // received since the last answer
    };
    void run();
    std::string answerFor (std::string& pending);    // under the lock

    Observer observer;
    int tcpListener = -1, udpSocket = -1, wakeRead = -1, wakeWrite = -1;
    int boundTcp = 0, boundUdp = 0;
    mutable std::mutex lock;
    std::vector<Connection> connections;
    std::vector<std::pair<std::string, std::string>> replies;
    std::string udpPending;
    std::string tcpReceived, udpReceived;
    std::vector<unsigned char> lastUdpSender;    // a sockaddr_in, once one sent
    Mode mode = Mode::answer;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
