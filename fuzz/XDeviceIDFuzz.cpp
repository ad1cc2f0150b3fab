// Feeds arbitrary bytes to the XML reader and every element found to the
// identity records: each element is read into a record of every family (base,
// main, older, Corvindale, adapter, Dante), written, read back into a fresh
// record and written again; both texts must be equal, so
// whatever a devices list holds, a record saves what it read and reads what it
// saved. Further record kinds join the list in readAndWriteTwice's callers.
#include "core/app/XLog.h"
#include "core/util/XUtilityXml.h"
#include "records/XCorvindaleDeviceID.h"
#include "records/XDanteDeviceID.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "records/XKovraDeviceID.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>


namespace
{
    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "failed: %s\n", what);
            std::abort();
        }
    }

    juce::String written (XDeviceID& record)
    {
        juce::MemoryOutputStream out;
        require (record.XsaveXML (out), "write");
        return out.toString();
    }

    template <class Record>
    void readAndWriteTwice (const juce::XmlElement& element)
    {
        Record first;
        require (first.XloadXML (element), "first read");
        const auto text = written (first);

        auto reread = XUtilityXml::XreadXmlText (text, "fuzz");
        require (reread != nullptr, "parse of the written text");
        Record second;
        require (second.XloadXML (*reread), "second read");
        const auto again = written (second);
        if (again != text)
            std::fprintf (stderr, "first:  %s\nsecond: %s\n", text.toRawUTF8(), again.toRawUTF8());
        require (again == text, "second text equals the first");
    }

    void visit (const juce::XmlElement& element, int depth)
    {
        readAndWriteTwice<XDeviceID> (element);
        readAndWriteTwice<XDorvanDeviceID> (element);
        readAndWriteTwice<XHalvorinDeviceID> (element);
        readAndWriteTwice<XCorvindaleDeviceID> (element);
        readAndWriteTwice<XKovraDeviceID> (element);
        readAndWriteTwice<XDanteDeviceID> (element);

        if (depth < 64)
            for (auto* child : element.getChildIterator())
                visit (*child, depth + 1);
    }
}

// The readers' log lines are dropped.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XUtilityLog::XsetLogThreshold (5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (auto root = XUtilityXml::XreadXmlData (data, size, "fuzz"))
        visit (*root, 0);
    return 0;
}
