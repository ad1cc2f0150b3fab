/*
 * Provides an output stream that fails on demand, a parser that turns a bad text into a test
 * failure, and ready-made XML pieces. A test can let code write to the stream and then compare the
 * bytes kept. The header and definition texts are fragments that the caller joins and closes.
 */
#pragma once
#include "DefinitionTestSupport.h"
#include <string>

namespace gptest
{
    // A stream that refuses the first write whose bytes contain the marker
    // (and every write after it); an empty marker refuses nothing.
    class RefusingStream : public juce::OutputStream
    {
    public:
        explicit RefusingStream (std::string refuseAt = {}) : marker (std::move (refuseAt)) {}

        bool write (const void* data, size_t size) override
        {
            const std::string piece (static_cast<const char*> (data), size);
            // The marker is looked for within one write at a time. The piece that holds it is
            // dropped whole, so bytes ends with the write before it.
            if (refused || (! marker.empty() && piece.find (marker) != std::string::npos))
            {
                refused = true;
                return false;
            }
            bytes += piece;
            return true;
        }
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) bytes.size(); }

        std::string marker;
        bool refused = false;
        std::string bytes;
    };

    inline std::unique_ptr<juce::XmlElement> parse (const std::string& text)
    {
        juce::String error;
        auto element = XUtility::XreadXmlData (text.data(), text.size(), "test", error);
        // A failed parse is reported here, yet null is still returned, so callers must check
        // before dereferencing.
        EXPECT_NE (element, nullptr) << error;
        return element;
    }

    // The common file header of a definition library, as the header writer gives it.
    inline std::string fileHeader()
    {
        // BERNOW is left open for the caller to close.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<BERNOW>\n  <BERNOW_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"DorvanConsole\""
               " XML_APP_VERSION=\"4.6.3 Beta2\" XML_OEM_ID=\"" + std::to_string (XUtility::XgetEditionIndex()) + "\"></BERNOW_HEADER>";
    }

    inline std::string customDefinition (int id, const std::string& name, const std::string& extra = {})
    {
        // The extra text lands directly behind a quote, so it must begin with a blank.
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" DESC=\"about " + name
               + "\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\" TRANSPORT=\"0\" REMOTE_PORT=\"23\" TCP_KEEP=\"TRUE\""
                 " FRAME_TYPE=\"2\" STOP_BYTES=\"0a\"" + extra + "/>\n";
    }
}
