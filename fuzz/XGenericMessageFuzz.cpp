// The generic message engine over received bytes. The first input byte
// chooses the protocol description: below 0xC0 one of the fixtures (the
// embedded YV protocol, a protocol with every field type, checksum and
// process proxy kind, and the every-element protocol of the record tests);
// from 0xC0 on, bytes 1 and 2 give the length of a DEFINITION text that
// follows, read through the guarded XML reader. The remaining bytes are
// what a device sent.
//
// Every message of the description interprets the received bytes, every
// process proxy is applied to a parameter id filled with the protocol's
// defaults, and every message is then generated from that id with values
// taken from the input. The message's own accounts must hold: the bytes a
// reading took never pass what was received, a generated message is the sum
// of its field lengths and never passes its buffer.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "../tests/protocols/generic/GenericProtocolFixture.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
    void require (bool condition, const char* what)
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_generic_message: %s\n", what);
        std::abort();
    }

    // Every field type, each value source, text terms read and written,
    // string and value tables, all checksum kinds and process proxies with
    // keys, hard-coded keys, masks and decimals.
    const char* const everyTypeProtocol =
        "<DEFINITION ID=\"2500002\">"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" DEFAULT=\"53 45 54\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"3\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"Mix\"/>"
        "<KEY_PARAM_ID ID=\"3\" PARAM_ID_D_TYPE=\"10\" DEFAULT=\"-2.5\"/>"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
        "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/><ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>"
        "<MSG ID=\"1\" IN_OUT=\"1\">"
        "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"30\" DEFINED_V=\"OK\" VALIDATE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"10\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"34\" VALUE_NUM_DEC=\"2\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\" WRITE_TERM=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"2\"/>"
        "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"2\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"0\" TERM_BYTE=\"2C\" READ_TERM=\"TRUE\" WRITE_TERM=\"TRUE\"/>"
        "<FIELD WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 1 3\" VALUE_FIELD=\"2\"><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"47 41\"/></PROCESS_PROXY>"
        "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"1\" VALUE_BIT_MASK=\"0x3C\" VALUE_BIT_SHIFT=\"34\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"7 -1\" VALUE_FIELD=\"3\"/>"
        "</MSG>"
        "<MSG ID=\"2\" IN_OUT=\"1\">"
        "<FIELD FIELD_D_TYPE=\"40\"/><FIELD FIELD_D_TYPE=\"41\" CS_REQ=\"TRUE\" CS_TYPE=\"1\"/><FIELD FIELD_D_TYPE=\"42\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"11\" BYTE_ORDER_LE=\"TRUE\" CS_REQ=\"TRUE\" CS_TYPE=\"3\"/><FIELD FIELD_D_TYPE=\"15\"/><FIELD FIELD_D_TYPE=\"12\"/>"
        "<FIELD FIELD_D_TYPE=\"13\"/><FIELD FIELD_D_TYPE=\"14\"/><FIELD FIELD_D_TYPE=\"16\"/><FIELD FIELD_D_TYPE=\"17\"/>"
        "<FIELD FIELD_D_TYPE=\"18\" VALUE_NUM_DEC=\"3\"/><FIELD FIELD_D_TYPE=\"19\" VALUE_NUM_DEC=\"40\"/>"
        "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"3\" CS_TYPE=\"1\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"1\" CS_TYPE=\"3\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"2 1 6 10\" VALUE_FIELD=\"11\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"0\" VALUE_FIELD=\"0\" VALUE_BIT_MASK=\"0xFF\"/>"
        "</MSG>"
        "<MSG ID=\"3\" IN_OUT=\"1\">"
        "<FIELD WIDTH=\"4\" FIELD_D_TYPE=\"20\"/><FIELD FIELD_D_TYPE=\"21\" TERM_BYTE=\"20\"/><FIELD FIELD_D_TYPE=\"22\" WIDTH=\"0\"/>"
        "<FIELD FIELD_D_TYPE=\"31\" WIDTH=\"1\"/><FIELD FIELD_D_TYPE=\"32\" WIDTH=\"5\" DEFINED_V=\"AB\" VALIDATE=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"33\" WIDTH=\"2\" IS_SEQUENCE_NUMBER=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"35\" WIDTH=\"4\" STR_FORMAT=\"%04x\" IS_DYNAMIC_UDP_PORT=\"TRUE\" TERM_BYTE=\"0D\"/>"
        "<FIELD FIELD_D_TYPE=\"34\" WIDTH=\"8\" STR_FORMAT=\"%8.3e\" IS_PROXY=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"31\" IS_PROXY=\"TRUE\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\"/>"
        "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"3\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"1000\"/><FIELD FIELD_D_TYPE=\"100\" WIDTH=\"6\" CS_TYPE=\"0\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"9 -1 4 5\" VALUE_FIELD=\"7\"><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"42\" HARDCODED_VALUE=\"05\"/></PROCESS_PROXY>"
        "<PROCESS_PROXY KEY_FIELDS=\"8 0 1 2\" VALUE_FIELD=\"8\"/>"
        "</MSG>"
        "</DEFINITION>";

    struct Fixtures
    {
        std::vector<std::unique_ptr<XGenericProtocolDescription>> owned;
        std::vector<const XGenericProtocolDescription*> all;
        XGenericProtocolDefinitionLibrary library;

        Fixtures()
        {
            if (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"))
                if (auto* yv = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2000000)))
                    all.push_back (&yv->XgetProtocolDescription());
            for (const std::string& text : { std::string (everyTypeProtocol), gentest::everyElementProtocol() })
            {
                auto element = XUtility::XreadXmlData (text.data(), text.size(), "fixture");
                require (element != nullptr, "a fixture does not parse");
                owned.push_back (std::make_unique<XGenericProtocolDescription>());
                owned.back()->XloadXML (*element);
                all.push_back (owned.back().get());
            }
            require (all.size() == 3, "a fixture is missing");
        }
    };

    // Bytes of the input, taken in turn; zero once they are used up.
    struct Reader
    {
        const std::uint8_t* data;
        size_t size;
        size_t at = 0;
        int next() { return at < size ? data[at++] : 0; }
    };

    void exercise (const XGenericProtocolDescription& protocol, const std::uint8_t* received, int length)
    {
        XDSPGenericParameterID id;
        protocol.XfillKeyParameterValues (&id);
        Reader values { received, (size_t) length };
        const auto ids = protocol.XgetMessageIDs();

        for (int messageId : ids)
        {
            const auto* description = protocol.XgetMessage (messageId);
            XGenericMessage reply (description);
            reply.XinterpretMessageBuffer (received, length);
            int taken = 0;
            for (int i = 0; i < reply.XgetFieldCount(); ++i)
                taken += reply.XgetFieldLength (i);
            require (taken <= length, "a reading took more bytes than were received");
            require (reply.XgetUsedValueBytes() <= XGenericMessage::XSTORE_SIZE, "the value store overflowed");
            for (int p = 0; p < description->XgetProcessProxyCount(); ++p)
            {
                juce::var value;
                require (reply.XreadMessageProxyParam (description->XgetProcessProxy (p), &id, value), "a proxy was refused");
            }
        }

        for (int messageId : ids)
        {
            const auto* description = protocol.XgetMessage (messageId);
            const juce::var choices[] = { juce::var (values.next() - 128), juce::var ((values.next() - 128) / 7.0),
                                          juce::var (juce::String::charToString ((juce::juce_wchar) ('0' + values.next() % 75))),
                                          juce::var ((juce::int64) values.next() << 40), juce::var() };
            const juce::var& dsp = choices[values.next() % 5];
            const juce::var& port = choices[values.next() % 5];
            const juce::Array<const juce::var*> proxies { &choices[values.next() % 5], nullptr, &choices[1] };
            int sequence = values.next() - 128;

            XGenericMessage out (description);
            const bool loaded = out.XloadMessageParamID (&id, values.next() % 2 == 0 ? &proxies : nullptr, dsp, port, sequence);
            int outLength = -1;
            const auto* bytes = out.XgenerateMessageBuffer (outLength);
            require (loaded || bytes == nullptr, "a refused message was generated");
            require (outLength >= 0 && outLength <= XGenericMessage::XBUFFER_SIZE, "the message length is out of range");
            if (bytes == nullptr)
                continue;
            int sum = 0;
            for (int i = 0; i < out.XgetFieldCount(); ++i)
                sum += out.XgetFieldLength (i);
            require (sum == outLength, "the message length is not the sum of the field lengths");

            // The generated bytes read back with the same description.
            XGenericMessage back (description);
            back.XinterpretMessageBuffer (bytes, outLength);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static Fixtures* fixtures = []
    {
        // Log lines are built but not written.
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XsetLogThreshold (2);
        return new Fixtures();
    }();

    if (size == 0)
        return 0;
    if (data[0] < 0xC0)
    {
        const auto* protocol = fixtures->all[data[0] % fixtures->all.size()];
        exercise (*protocol, data + 1, (int) size - 1);
        return 0;
    }

    if (size < 3)
        return 0;
    const size_t textLength = std::min (size - 3, (size_t) (data[1] | (data[2] << 8)));
    const auto element = XUtility::XreadXmlData (data + 3, textLength, "fuzz");
    if (element == nullptr)
        return 0;
    XGenericProtocolDescription protocol;
    protocol.XloadXML (*element);
    exercise (protocol, data + 3 + textLength, (int) (size - 3 - textLength));
    return 0;
}
