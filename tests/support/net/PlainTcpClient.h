#pragma once
#include <string>

namespace nettest
{
    // A client connection to 127.0.0.1 on a plain POSIX socket (not the
    // transports under test), as an outside peer of a TCP server.
    class PlainTcpClient
    {
    public:
        explicit PlainTcpClient (int port);
        ~PlainTcpClient();

        bool connected() const { return fd >= 0; }
        // Writes the whole text; false when the socket refused it.
        bool send (const std::string& bytes);
        // Reads until at least n bytes came (bounded); what came.
        std::string receive (size_t n, int timeoutMs = 5000);
        // Everything that arrives until the wait passes with nothing new.
        std::string receiveFor (int quietMs);
        // True once the server closed the connection (bounded wait).
        bool waitForClose (int timeoutMs = 5000);
        void close();

    private:
        int fd = -1;
    };
}
