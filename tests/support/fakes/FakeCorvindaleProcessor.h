#pragma once
// A Corvindale processor on 127.0.0.1 (a plain listening socket of its own,
// system-chosen port) that speaks the processors' HTTP with JSON bodies and
// keeps real state:
//   - "GET /dspmodctrllist/0" answers its module and control list (status
//     200, or 500 while the list is set to fail);
//   - "GET <control path>" answers "[value]" for a control it holds, 404 for
//     one it does not (or one set to fail);
//   - "PUT <control path>" with "[value]" stores the value (200).
// Paths arrive percent-encoded and are kept decoded. It counts the requests
// per path and ends by itself.
//
//     FakeCorvindaleProcessor processor;
//     processor.setControlList (R"([{"mod_name":"Gain1","ctrlList":[{"ctrl_name":"gain","size":"2"}]}])");
//     processor.setValue ("/dspcName/0/Gain1/gain/0/1", "-6");
#include "core/Juce.h"
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace morixtest::fakes
{
    class FakeCorvindaleProcessor : private juce::Thread
    {
    public:
        FakeCorvindaleProcessor();
        ~FakeCorvindaleProcessor() override;

        bool isListening() const { return listening; }
        int port() const { return socket.getBoundPort(); }

        void setControlList (const std::string& json);
        void setListFails (bool fails);
        void setValue (const std::string& path, const std::string& value);
        std::string value (const std::string& path) const;
        void setFails (const std::string& path, bool fails);

        // Requests as "METHOD path", in order.
        std::vector<std::string> requests() const;
        int count (const std::string& methodAndPath) const;

    private:
        void run() override;
        void serve (juce::StreamingSocket& client);
        std::string answer (const std::string& method, const std::string& path, const std::string& body);

        juce::StreamingSocket socket;
        bool listening = false;
        mutable std::mutex lock;   // everything below
        std::string controlList = "[]";
        bool listFails = false;
        std::map<std::string, std::string> values;
        std::set<std::string> failing;
        std::vector<std::string> received;
    };
}
