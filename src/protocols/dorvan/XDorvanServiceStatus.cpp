// The status and configuration reads of the current family's service.
#include "protocols/dorvan/XDorvanService.h"
#include "core/util/XUtility.h"
#include "net/XTCPDorvanClient.h"
#include "protocols/dorvan/XDorvanValueText.h"
#include "records/XDorvanDeviceID.h"
#include <cstring>

using V = XDorvanVocabulary;

// Shared by all the reads below. It sends up to two queries, one for numeric segments and one for
// texts, and stores each returned value through the pointers of the field with the same name. True
// means the exchanges worked; a field the device did not return keeps its cleared value.
bool XDorvanService::xreadStatus (const char* operation, const XDeviceID* device, const std::vector<XStatusField>& numeric,
                                  const std::vector<XStatusField>& texts)
{
    // All outputs are cleared before anything can fail, so the caller sees empty text, 0 or false
    // and no values left from an earlier read. This also covers a null device, which is checked
    // only later.
    for (auto* fields : { &numeric, &texts })
        for (auto& f : *fields)
        {
            // A null pointer means that the field has no output of that kind, so each one is
            // tested by itself.
            if (f.text != nullptr) *f.text = {};
            if (f.number != nullptr) *f.number = 0;
            if (f.flag != nullptr) *f.flag = false;
        }

    // Both exchanges share this buffer. The values of the first reply are therefore converted
    // inside the loop, before the second reply replaces them.
    juce::MemoryBlock reply ((size_t) XREPLY_BLOCK_BYTES);
    XDorvanNumericMessage get;
    XDorvanStringMessage getStr;
    get.XinitializeMessage (V::XCMD_GET);
    getStr.XinitializeMessage (V::XCMD_GET_STR);
    // A query uses the same segment form as a set command, so each name is given a "0" to fill the
    // value.
    for (auto& f : numeric)
        get.XaddSegment (V::XCMD_GET, juce::String (f.segment), juce::String ("0"));
    for (auto& f : texts)
        getStr.XaddSegment (V::XCMD_GET_STR, juce::String (f.segment), juce::String ("0"));

    const auto* d = xasDorvan (device);
    if (d == nullptr)
    {
        XUtility::XwriteLogString (1, juce::String ("XDorvanService::") + operation + ": Null device to send to! Operation aborted!");
        return false;
    }

    // Ties each query to its fields and to the kind of reply it gets; numbers go first, then
    // texts.
    struct Step { XDorvanMessage* request; const std::vector<XStatusField>* fields; bool text; };
    const Step steps[] = { { &get, &numeric, false }, { &getStr, &texts, true } };
    for (const auto& step : steps)
    {
        // An empty list causes no traffic. XreadDeviceResourceInfo has no texts and
        // XreadDeviceConfigInfo has no numeric fields, so each makes a single exchange.
        if (step.fields->empty())
            continue;
        int replyLength = 0;
        // A failed exchange ends the whole read. If it is the second one, the numeric outputs are
        // already filled although the result is false.
        if (! xexchange (*d, *step.request, reply, replyLength))
        {
            XUtility::XwriteLogString (1, juce::String ("XDorvanService->") + operation
                                              + ": Error writing TCP message to remote. Checking whether need to retry...");
            return false;
        }

        // The parser has to match the query: string and numeric messages are separate classes, so
        // the reply is read by the class that built the request.
        std::unique_ptr<XDorvanMessage> parsed;
        if (step.text)
            parsed = std::make_unique<XDorvanStringMessage>();
        else
            parsed = std::make_unique<XDorvanNumericMessage>();
        // A reply that cannot be parsed does not end the read; its fields stay cleared and the
        // next query still goes out.
        if (! parsed->XinterpretMessageBuffer (reply.getData(), replyLength))
            continue;

        const char* name = nullptr;
        const char* value = nullptr;
        int nameLength = 0, valueLength = 0;
        while (parsed->XinterpretNextSegment (name, nameLength, value, valueLength))
        {
            // Names compared whole (the vocabulary's names are these very texts).
            for (auto& f : *step.fields)
            {
                // Lengths are compared first, so the byte comparison stays within both names and a
                // mere prefix does not match: "/CPU/USB/ID" has 11 characters and is never
                // compared with the 15 of "/CPU/USB/Enable". There is no early exit after a match,
                // so a name repeated in the reply overwrites the earlier value.
                if ((int) std::strlen (f.segment) != nameLength || std::memcmp (f.segment, name, (size_t) nameLength) != 0)
                    continue;
                if (f.text != nullptr) *f.text = XDorvanValueText::XtoText (value, valueLength);
                if (f.number != nullptr) *f.number = XDorvanValueText::XtoNumber (value, valueLength);
                if (f.flag != nullptr) *f.flag = XDorvanValueText::XtoFlag (value, valueLength);
            }
        }
    }
    return true;
}

// Fills 17 outputs, 12 numbers and 5 names, with one numeric and one string query.
bool XDorvanService::XreadDeviceAmpInfo (const XDeviceID* device, juce::String& micName, juce::String& ch1Name,
                                         juce::String& ch2Name, juce::String& ch3Name, juce::String& ch4Name,
                                         juce::int32& inStatus, juce::int32& out1Status, juce::int32& out2Status,
                                         juce::int32& out3Status, juce::int32& out4Status, juce::int32& ch1Test,
                                         juce::int32& ch2Test, juce::int32& ch3Test, juce::int32& ch4Test,
                                         juce::int32& testTone, juce::int32& testVolume, juce::int32& startTest)
{
    // Each entry lists segment name, text, number and flag output in that order. The nullptr skips
    // the text place so that the pointer lands on the number; places left out at the end stay
    // null.
    return xreadStatus ("XreadDeviceAmpInfo", device,
                        { { "/CPU/PIREL-AMP/InStatus", nullptr, &inStatus }, { "/CPU/PIREL-AMP/Out1Status", nullptr, &out1Status },
                          { "/CPU/PIREL-AMP/Out2Status", nullptr, &out2Status }, { "/CPU/PIREL-AMP/Out3Status", nullptr, &out3Status },
                          { "/CPU/PIREL-AMP/Out4Status", nullptr, &out4Status }, { "/CPU/PIREL-AMP/Ch1Test", nullptr, &ch1Test },
                          { "/CPU/PIREL-AMP/Ch2Test", nullptr, &ch2Test }, { "/CPU/PIREL-AMP/Ch3Test", nullptr, &ch3Test },
                          { "/CPU/PIREL-AMP/Ch4Test", nullptr, &ch4Test }, { "/CPU/PIREL-AMP/TestTone", nullptr, &testTone },
                          { "/CPU/PIREL-AMP/TestVol", nullptr, &testVolume }, { "/CPU/PIREL-AMP/StartTest", nullptr, &startTest } },
                        { { "/CPU/PIREL-AMP/MicName", &micName }, { "/CPU/PIREL-AMP/Ch1Name", &ch1Name },
                          { "/CPU/PIREL-AMP/Ch2Name", &ch2Name }, { "/CPU/PIREL-AMP/Ch3Name", &ch3Name },
                          { "/CPU/PIREL-AMP/Ch4Name", &ch4Name } });
}

bool XDorvanService::XreadDeviceUSBInfo (const XDeviceID* device, bool& enabled, juce::String& name, juce::int32& id)
{
    // The enable state is a flag, so two places are skipped here and only one for the ID.
    return xreadStatus ("XreadDeviceUSBInfo", device,
                        { { "/CPU/USB/Enable", nullptr, nullptr, &enabled }, { "/CPU/USB/ID", nullptr, &id } },
                        { { "/CPU/USB/Name", &name } });
}

bool XDorvanService::XreadDeviceBluetoothInfo (const XDeviceID* device, bool& enabled, juce::String& broadcastName,
                                               bool& pairing, bool& led, juce::int32& connectionMode,
                                               juce::int32& supportedProfile, bool& pin, juce::String& pinCode)
{
    // Flags and integers share the numeric query and differ only in which output is set. The PIN
    // flag is numeric, while the pin code is read as text and keeps its leading zeros.
    return xreadStatus ("XreadDeviceBluetoothInfo", device,
                        { { "/CPU/BT/Enable", nullptr, nullptr, &enabled }, { "/CPU/BT/Pairing", nullptr, nullptr, &pairing },
                          { "/CPU/BT/LED", nullptr, nullptr, &led }, { "/CPU/BT/ConnectionMode", nullptr, &connectionMode },
                          { "/CPU/BT/SupportedProfile", nullptr, &supportedProfile }, { "/CPU/BT/PIN", nullptr, nullptr, &pin } },
                        { { "/CPU/BT/BroadcastName", &broadcastName }, { "/CPU/BT/PinCode", &pinCode } });
}

bool XDorvanService::XreadDeviceResourceInfo (const XDeviceID* device, juce::int32& temperature, juce::int32& programCore1,
                                              juce::int32& dataCore1, juce::int32& externalCore1, juce::int32& programCore2,
                                              juce::int32& dataCore2, juce::int32& externalCore2, juce::int32& dspWriteErrors)
{
    // The number that ends a segment name selects the core: "/CPU/DMDA/Used/2" goes to dataCore2.
    // The order here differs from the parameter list, which does no harm because values are
    // matched by name.
    return xreadStatus ("XreadDeviceResourceInfo", device,
                        { { "/CPU/PMDA/Used/1", nullptr, &programCore1 }, { "/CPU/PMDA/Used/2", nullptr, &programCore2 },
                          { "/CPU/DMDA/Used/1", nullptr, &dataCore1 }, { "/CPU/DMDA/Used/2", nullptr, &dataCore2 },
                          { "/CPU/ExtMem/Used/1", nullptr, &externalCore1 }, { "/CPU/ExtMem/Used/2", nullptr, &externalCore2 },
                          { "/CPU/Temperature", nullptr, &temperature }, { "/CPU/DspErr/Write", nullptr, &dspWriteErrors } },
                        {});
}

bool XDorvanService::XreadDeviceConfigInfo (const XDeviceID* device, juce::String& projectID, juce::String& netlistHash,
                                            juce::int32& netlistSize, juce::String& schematicHash, juce::int32& schematicSize)
{
    // The two sizes stand among the texts although their outputs are integers:
    // XsetDeviceNetlistSchematicInfo sends them as strings, so they are queried as strings and
    // converted on arrival.
    return xreadStatus ("XreadDeviceConfigInfo", device, {},
                        { { "/Dev/ProjectID", &projectID }, { "/Dev/Netlist/Hash", &netlistHash },
                          { "/Dev/Netlist/Size", nullptr, &netlistSize }, { "/Dev/Schematic/Hash", &schematicHash },
                          { "/Dev/Schematic/Size", nullptr, &schematicSize } });
}
