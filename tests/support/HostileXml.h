#pragma once
#include "core/util/XUtilityXml.h"
#include <functional>
#include <string>
#include <vector>

// Damaged or hostile XML files for the tests of every reader of outside XML,
// and a runner for a thread with a small stack.
namespace morixtest
{
    struct HostileXml
    {
        const char* name;
        std::string bytes;
        bool readable;   // the reader reads the file's content (the nesting limit itself)
    };

    inline std::string repeatText (const std::string& piece, int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += piece;
        return s;
    }

    // `content` is what a reader looks for inside the root BERNOW (a header, a
    // settings element...); each case wraps or damages it. The nested cases put
    // `levels` elements below the root beside the content, so the whole file
    // is `levels + 1` deep.
    inline std::vector<HostileXml> hostileXmlFiles (const std::string& content)
    {
        const std::string root = "<BERNOW>\n" + content + "\n";
        auto nestedBeside = [&] (int levels)
        {
            return root + repeatText ("<N>", levels) + repeatText ("</N>", levels) + "\n</BERNOW>";
        };
        const int limit = XUtilityXml::kMaxXmlDepth;
        return {
            { "40000 levels", nestedBeside (40000), false },
            { "nesting at the limit", nestedBeside (limit - 1), true },
            { "nesting one past the limit", nestedBeside (limit), false },
            { "instruction then text in an element", root + "<X><?x?>y</X>\n</BERNOW>", false },
            { "instruction then text in the root", "<BERNOW><?x?>y" + content + "</BERNOW>", false },
            { "recursive entity", "<!DOCTYPE a [<!ENTITY e \"x&e;\">]>" + root + "<X b=\"&e;\"/></BERNOW>", false },
            { "looping entity text", "<!DOCTYPE a [<!ENTITY e \"&#x34;&e;&amp;\">]>" + root + "<X>&e;</X></BERNOW>", false },
            { "broken UTF-8 at the end", root + "</BERNOW>x\xFF", false },
            { "broken UTF-8 inside", root + "<X v=\"a\xC3\"/></BERNOW>", false },
        };
    }

    // Runs the body on a thread with a 512 KB stack and waits for it (up to a
    // minute; a body that hangs fails the test).
    inline bool runOnSmallStack (std::function<void()> body)
    {
        struct Runner : juce::Thread
        {
            explicit Runner (std::function<void()> b) : juce::Thread ("small stack", 512 * 1024), work (std::move (b)) {}
            void run() override { work(); }
            std::function<void()> work;
        };
        Runner runner (std::move (body));
        return runner.startThread() && runner.waitForThreadToExit (60000);
    }
}
