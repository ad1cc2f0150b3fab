// Module layouts of Audio Weaver processors from outside bytes: the bytes are
// imported into a schematic (quoted or plain JSON, any nesting, any size up
// to the fuzzer's limit), and what was imported is written.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "dsp/XSchematicContainer.h"
#include "support/ServedLibraries.h"
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    const bool loaded = morixtest::loadServedLibraries ({
        { "BernowAWDSPComponentConf_xml",
          "<DEFINITION ID=\"2057\" NAME=\"AW_TONE\"/><DEFINITION ID=\"2068\" NAME=\"AW_SCALER\" "
          "CHANNEL_PARAM=\"trimGain\"/><DEFINITION ID=\"2155\" NAME=\"AW_METER\" CHANNEL_PARAM=\"value\"/>" } });
    if (! loaded)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto* object = XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr);
    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (object));
    if (schematic == nullptr)
        std::abort();
    schematic->XsetDSPType (1, 1);
    schematic->XimportModuleLayout (data, size);
    juce::MemoryOutputStream out;
    if (! schematic->XsaveXML (out, true, 0, false))
        std::abort();
    return 0;
}
