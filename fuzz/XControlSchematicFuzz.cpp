// Control-logic documents from outside bytes: read through the guarded
// reader (a CTL_SCHEMATIC element, alone or under the file's root), compiled
// into "ProjectControlSchematic.xml" (or, when the compile refuses, written
// as "ControlSchematic.xml"), the file read back through the guarded reader
// into a second document and written again, read into a third and written
// once more: the last two files must agree. The first document's parameters
// then go into a main-family netlist. The blocks are the frame classes under
// the ids of a small library of real and test rows.
#include "XCTLFuzzSetUp.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XUtilityXml.h"
#include "records/XDSPDorvanNetlist.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLTestRows.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    juce::File folder;

    void setUp()
    {
        XsetUpControlLogicFuzzProcess();
        folder = juce::File::createTempFile ("ctlfuzz");
        folder.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
    }

    std::unique_ptr<XControlSchematicContainer> newDocument()
    {
        auto* object = XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr);
        auto* document = dynamic_cast<XControlSchematicContainer*> (object);
        if (document == nullptr)
            std::abort();
        return std::unique_ptr<XControlSchematicContainer> (document);
    }

    const juce::XmlElement* schematicOf (const juce::XmlElement& root)
    {
        return root.hasTagName ("CTL_SCHEMATIC") ? &root : root.getChildByName ("CTL_SCHEMATIC");
    }

    // Reads the file's CTL_SCHEMATIC into a new document; aborts when it cannot.
    std::unique_ptr<XControlSchematicContainer> readBack (const juce::File& file)
    {
        auto root = XUtility::XreadXmlFile (file);
        if (root == nullptr)
            std::abort();
        auto* element = schematicOf (*root);
        auto document = newDocument();
        if (element == nullptr || ! document->XloadXML (*element))
            std::abort();
        return document;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto root = XUtility::XreadXmlData (data, size, "fuzz");
    if (root == nullptr)
        return 0;
    auto* element = schematicOf (*root);
    if (element == nullptr)
        return 0;
    auto document = newDocument();
    if (! document->XloadXML (*element))
        return 0;

    const auto compiled = folder.getChildFile ("ProjectControlSchematic.xml");
    const auto plain = folder.getChildFile ("ControlSchematic.xml");
    compiled.deleteFile();
    int code = 0;
    juce::String errors, text;
    juce::File first = compiled;
    if (! document->XsaveCompiledSchematic (compiled.getFullPathName(), {}, {}, text, code, errors))
    {
        first = plain;
        if (! document->XsaveControlSchematicXML (plain, text, true))
            std::abort();
    }
    if (text != first.loadFileAsString())
        std::abort();

    const auto second = folder.getChildFile ("second.xml");
    const auto third = folder.getChildFile ("third.xml");
    auto reread = readBack (first);
    if (! reread->XsaveControlSchematicXML (second, text, true))
        std::abort();
    auto again = readBack (second);
    if (! again->XsaveControlSchematicXML (third, text, true))
        std::abort();
    if (second.loadFileAsString() != third.loadFileAsString())
        std::abort();

    XDSPDorvanNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    juce::uint32 parameters = 0, meters = 0;
    document->XgenerateNetlistParam (parameters, meters, &netlist, code, errors);
    return 0;
}
