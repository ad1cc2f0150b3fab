// DSP schematics from outside bytes, through both of the schematic's readers:
// the bytes as a memory block (XloadContainerXMLFromDataBuffer) and as the
// file "Schematic.xml" (XloadSchematicXML). The modules come from a small
// DSP module library of card, IO, system, feedback and processing modules,
// so that card modules, IO modules, the feedback module and the four system
// components are built from the element. A schematic that loads is saved,
// read into a second schematic and saved again, read into a third and saved
// once more: the last two files must agree. The loaded schematic is then
// worked on as a device would: cloned, its presets stored, copied and
// removed, its card modules renumbered, relabelled and cleared.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/util/XUtility.h"
#include "dsp/XSchematicContainer.h"
#include "records/XUniqueName.h"
#include "support/ServedLibraries.h"
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
    std::string definition (int id, const std::string& name, const std::string& attributes, const std::string& io)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" " + attributes + "><IO " + io
             + "/><DSP_PARAMETER ID=\"1\" NAME=\"P1\" DEFAULT=\"0\" DUPLICATE_POLICY=\"CHANNEL\" MODTYPE=\"3\" VT=\"0\"/>"
               "</DEFINITION>\n";
    }

    std::string card (int id, bool input, int type)
    {
        const auto t = std::to_string (type);
        return definition (id, "Card" + std::to_string (id), input ? "IS_SIGNAL_SOURCE=\"TRUE\"" : "",
                           input ? "G_1_T_" + t + "_OUT=\"1\"" : "G_1_T_" + t + "_IN=\"1\"");
    }

    juce::File folder;

    void setUp()
    {
        XStartupObjects::XbuildProcessObjects();
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XsetLogThreshold (0);
        std::string modules;
        for (auto [id, input, type] : { std::tuple { 65527, true, 14 }, { 65526, false, 14 }, { 65523, true, 15 },
                                        { 65522, false, 15 }, { 65521, true, 16 }, { 65505, false, 15 },
                                        { 65507, true, 16 }, { 65506, false, 16 }, { 65525, true, 14 },
                                        { 65524, false, 14 }, { 65511, true, 15 }, { 65510, false, 15 },
                                        { 65509, true, 16 }, { 65508, false, 16 }, { 65520, false, 15 } })
            modules += card (id, input, type);
        modules += definition (116, "InADvn_0", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"",
                               "G_1_T_14_IN=\"1\" G_1_T_0_OUT=\"1\"");
        modules += definition (117, "OutADvn0", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\"",
                               "G_1_T_0_IN=\"1\" G_1_T_14_OUT=\"1\"");
        modules += definition (3, "Input", "IS_PHYSICAL_IO=\"TRUE\" IS_SIGNAL_SOURCE=\"TRUE\"", "G_1_T_0_OUT=\"1\"");
        modules += definition (64, "NetOut", "IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\"",
                               "G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\"");
        modules += definition (65518, "HwComp", "", "G_1_T_0_IN=\"1\"");
        modules += definition (65519, "SysComp", "", "G_1_T_0_IN=\"1\"");
        modules += definition (65528, "SysComp2", "", "G_1_T_0_IN=\"1\"");
        modules += definition (65517, "DVNCPU_0", "", "G_1_T_1_IN=\"1\"");
        modules += definition (64000, "Feedback", "", "G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\"");
        modules += definition (20, "Proc", "", "G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" G_1_T_1_IN=\"1\"");

        const bool loaded = morixtest::loadServedLibraries ({
            { "BernowDSPComponentConf_xml", modules },
            { "BernowAWDSPComponentConf_xml", "<DEFINITION ID=\"2068\" NAME=\"AW_SCALER\" CHANNEL_PARAM=\"trimGain\"/>" } });
        if (! loaded)
            std::abort();

        folder = juce::File::createTempFile ("schematicfuzz");
        folder.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
    }

    std::unique_ptr<XSchematicContainer> newSchematic()
    {
        auto* object = XBaseObject::XcreateObject (XSchematicContainer::XOBJECT_ID, nullptr);
        auto* schematic = dynamic_cast<XSchematicContainer*> (object);
        if (schematic == nullptr)
            std::abort();
        return std::unique_ptr<XSchematicContainer> (schematic);
    }

    // What a device does with a schematic it holds.
    void workOn (XSchematicContainer& schematic)
    {
        auto copy = newSchematic();
        schematic.XcloneChildren (copy.get());
        schematic.XsetCurrentValueToPreset (3);
        schematic.XcopyPreset (3, 199);
        schematic.XhasPreset (199);
        schematic.XapplyPreset (199);
        schematic.XremovePreset (3);
        XUniqueName names;
        int count = 0;
        schematic.XregisterThirdPartyNames (names);
        schematic.XremoveThirdPartyControl (-1, 0, names, count);
        schematic.XsetIOModuleChannelCounts (4, 2, 3);
        schematic.XsetCPUComponentValues (8, 8, 64, 2, 2);
        schematic.XsetPhysicalIOCardModulePointLabel (4, 0, 1, "A");
        schematic.XsetIOModulePointLabel (4, 1, 1, "B");
        schematic.xreOrderCardModulesInSchematic();
        schematic.XreplaceNetworkCardModuleToSchematic (65525, 31, 4);
        schematic.XclearAllCardModulesFromSchematic();
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    {
        auto fromMemory = newSchematic();
        fromMemory->XloadContainerXMLFromDataBuffer (juce::MemoryBlock (data, size));
    }

    const auto input = folder.getChildFile ("input.xml");
    const auto first = folder.getChildFile ("first.xml");
    const auto second = folder.getChildFile ("second.xml");
    const auto third = folder.getChildFile ("third.xml");
    if (! input.replaceWithData (data, size))
        std::abort();
    auto schematic = newSchematic();
    if (! schematic->XloadSchematicXML (input))
        return 0;
    if (! schematic->XsaveSchematicXML (first, 1))
        std::abort();

    auto reread = newSchematic();
    if (! reread->XloadSchematicXML (first) || ! reread->XsaveSchematicXML (second, 1))
        std::abort();
    auto again = newSchematic();
    if (! again->XloadSchematicXML (second) || ! again->XsaveSchematicXML (third, 1))
        std::abort();
    if (second.loadFileAsString() != third.loadFileAsString())
        std::abort();

    workOn (*schematic);
    return 0;
}
