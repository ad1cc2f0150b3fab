#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "core/object/XObjectFactory.h"
#include "records/XDorvanDeviceID.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XDorvanDraskIODeviceProxy, XDeviceID> (XClassKey::XDorvanDraskIODeviceProxy);
}

XDorvanDraskIODeviceProxy::XDorvanDraskIODeviceProxy (XDeviceID* identity) : XDorvanDSPDeviceProxy (identity)
{
}

XDorvanDraskIODeviceProxy::~XDorvanDraskIODeviceProxy() = default;

bool XDorvanDraskIODeviceProxy::XgetIODeviceSettings (juce::String& micName, juce::String& channel1Name,
                                                      juce::String& channel2Name, juce::String& channel3Name,
                                                      juce::String& channel4Name, juce::int32& inputStatus,
                                                      juce::int32& output1Status, juce::int32& output2Status,
                                                      juce::int32& output3Status, juce::int32& output4Status,
                                                      juce::int32& channel1Test, juce::int32& channel2Test,
                                                      juce::int32& channel3Test, juce::int32& channel4Test,
                                                      juce::int32& testTone, juce::int32& testVolume,
                                                      juce::int32& startTest) const
{
    const auto* record = xgetDorvanRecord();
    if (record == nullptr)
        return false;
    using R = XDorvanDeviceID;
    micName = record->XgetAmpText (R::XAMP_MIC_NAME);
    channel1Name = record->XgetAmpText (R::XAMP_CHANNEL_1_NAME);
    channel2Name = record->XgetAmpText (R::XAMP_CHANNEL_2_NAME);
    channel3Name = record->XgetAmpText (R::XAMP_CHANNEL_3_NAME);
    channel4Name = record->XgetAmpText (R::XAMP_CHANNEL_4_NAME);
    inputStatus = record->XgetAmpReading (R::XAMP_INPUT_STATUS);
    output1Status = record->XgetAmpReading (R::XAMP_OUTPUT_1_STATUS);
    output2Status = record->XgetAmpReading (R::XAMP_OUTPUT_2_STATUS);
    output3Status = record->XgetAmpReading (R::XAMP_OUTPUT_3_STATUS);
    output4Status = record->XgetAmpReading (R::XAMP_OUTPUT_4_STATUS);
    channel1Test = record->XgetAmpReading (R::XAMP_CHANNEL_1_TEST);
    channel2Test = record->XgetAmpReading (R::XAMP_CHANNEL_2_TEST);
    channel3Test = record->XgetAmpReading (R::XAMP_CHANNEL_3_TEST);
    channel4Test = record->XgetAmpReading (R::XAMP_CHANNEL_4_TEST);
    testTone = record->XgetAmpReading (R::XAMP_TEST_TONE);
    testVolume = record->XgetAmpReading (R::XAMP_TEST_VOLUME);
    startTest = record->XgetAmpReading (R::XAMP_START_TEST);
    return true;
}
