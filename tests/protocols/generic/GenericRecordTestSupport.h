#pragma once
#include "../../definitions/DefinitionTestSupport.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gentest
{
    inline std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        juce::String error;
        auto element = XUtility::XreadXmlData (text.data(), text.size(), "test", error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // What a record's writer gives.
    template <class Record>
    std::string written (const Record& record)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (record.XwriteXML (out));
        return out.toString().toStdString();
    }

    inline std::vector<int> bytesOf (const void* data, size_t size)
    {
        std::vector<int> result;
        for (size_t i = 0; i < size; ++i)
            result.push_back ((int) static_cast<const juce::uint8*> (data)[i]);
        return result;
    }

    inline std::vector<int> bytesOf (const juce::MemoryBlock& block) { return bytesOf (block.getData(), block.getSize()); }

    // The bytes of hard-coded entry i of a process or field proxy.
    template <class Proxy>
    std::string entryText (const Proxy& p, int entry)
    {
        return std::string (reinterpret_cast<const char*> (p.XgetHardcodedBytes (entry)), (size_t) p.XgetHardcodedWidth (entry));
    }

    // A stream that takes n bytes and refuses every write past them.
    class ShortStream : public juce::OutputStream
    {
    public:
        explicit ShortStream (size_t capacity) : room (capacity) {}
        bool write (const void*, size_t size) override
        {
            if (size > room)
                return false;
            room -= size;
            used += size;
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) used; }
        size_t room, used = 0;
    };

    // Every cut of the stream before the end of what the record writes makes
    // the writer answer false.
    template <class Record>
    void expectEveryCutRefused (const Record& record, size_t step = 1)
    {
        const auto whole = written (record);
        for (size_t n = 0; n < whole.size(); n += step)
        {
            ShortStream cut (n);
            EXPECT_FALSE (record.XwriteXML (cut)) << n;
        }
    }
}
