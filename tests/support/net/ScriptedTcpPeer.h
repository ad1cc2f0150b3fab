#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{
    // A TCP listener on 127.0.0.1 (plain POSIX, not the transports under test)
    // that plays a device: it accepts connections one after the other, records
    // the bytes each sends and answers by script. Each step waits until the
    // bytes received since the previous step contain its trigger (empty: any
    // bytes), then acts:
    //   reply       send the reply whole;
    //   silent      send nothing (the client's wait times out);
    //   closeAfter  send the first n bytes of the reply, then close the connection.
    // Steps run in order across connections; once they are used up the peer only
    // records. Its thread ends when the object is destroyed.
    class ScriptedTcpPeer
    {
    public:
        struct Step
        {
            enum class Action { reply, silent, closeAfter };
            std::string trigger;
            Action action = Action::reply;
            std::string reply;
            size_t closeAfter = 0;
        };

        static Step reply (std::string trigger, std::string bytes);
        static Step silent (std::string trigger);
        static Step closeMidReply (std::string trigger, std::string bytes, size_t bytesBeforeClose);

        explicit ScriptedTcpPeer (std::vector<Step> script = {});
        // On a port the system chose earlier for this test (listening again on
        // it after a previous peer went away); port() is 0 when that failed.
        ScriptedTcpPeer (int reusePort, std::vector<Step> script);
        ~ScriptedTcpPeer();

        int port() const { return boundPort; }

        // Adds steps at the end of the script (also while running).
        void addSteps (std::vector<Step> steps);

        // Everything received, per accepted connection, in order.
        std::vector<std::string> connections() const;
        std::string allReceived() const;
        size_t numConnections() const;
        size_t stepsDone() const;

        // Waits (bounded) for the conditions.
        bool waitForConnections (size_t n, int timeoutMs = 5000);
        bool waitForReceived (const std::string& text, int timeoutMs = 5000);
        bool waitForSteps (size_t n, int timeoutMs = 5000);

        // Closes the connection being served (as a device that goes away).
        void dropConnection();

    private:
        void listenOn (int port);
        void serve();
        bool serveConnection (int client);

        int listener = -1;
        int boundPort = 0;
        std::atomic<bool> stopping { false };
        std::atomic<bool> dropRequested { false };
        mutable std::mutex lock;
        std::condition_variable changed;
        std::vector<Step> steps;
        size_t nextStep = 0;
        std::vector<std::string> received;
        std::thread server;
    };
}
