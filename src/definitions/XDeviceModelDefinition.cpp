/*
 * Loads one hardware model from its XML element and keeps a second index that finds models by boot
 * id. The library's load step builds a definition, hands it to the inherited add, then enters it
 * under its boot id if the add kept it. The boot id index holds bare pointers to definitions kept
 * by the base library, so the two have to be emptied together.
 */
#include "definitions/XDeviceModelDefinition.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"
#include <memory>

int XDeviceModelDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    cpuFirmware = XDefinitionXml::XreadText (*element, "CPU_FW");
    analogFirmware = XDefinitionXml::XreadText (*element, "ANALOG_FW");
    panelFirmware = XDefinitionXml::XreadText (*element, "PANEL_FW");
    // The cast keeps the low 16 bits: hex 1A2B3 is stored as A2B3.
    bootId = (juce::uint16) XDefinitionXml::XreadHexInteger (*element, "BOOT_ID");
    proxyId = XDefinitionXml::XreadInteger (*element, "PROXY_ID");
    tileViewId = XDefinitionXml::XreadInteger (*element, "NV_GUI");

    // The numbered attribute names, made once.
    static const auto nameAttributes = []
    {
        juce::StringArray names;
        for (int n = 1; n <= kNumModelNames; ++n)
            names.add ("T_" + juce::String (n));
        return names;
    }();
    static const auto cardAttributes = []
    {
        juce::StringArray names;
        for (int n = 0; n < kNumCardTypeCodes; ++n)
            names.add ("IO_BOARD_T_" + juce::String (n));
        return names;
    }();

    // Emptied first so that loading again does not append to the old names. Skipped attributes
    // leave no gap: with T_1 and T_3 set, T_3 lands at index 1, so a position does not give the
    // attribute number.
    modelNames.clear();
    for (const auto& attribute : nameAttributes)
        if (const auto text = element->getStringAttribute (attribute); text.isNotEmpty())
            modelNames.add (text);
    for (int n = 0; n < kNumCardTypeCodes; ++n)
        cardTable[n] = XDefinitionXml::XparseInteger (element->getStringAttribute (cardAttributes[n]));
    return id;
}

int XDeviceModelDefinition::XgetIOBoardID (int cardTypeCode) const
{
    return juce::isPositiveAndBelow (cardTypeCode, kNumCardTypeCodes) ? cardTable[cardTypeCode] : 0;
}

XDeviceModelDefinitionLibrary::~XDeviceModelDefinitionLibrary()
{
    bootIdIndex.clear();
}

void XDeviceModelDefinitionLibrary::XclearDefinitions()
{
    // The index goes first, so it never points at definitions the base class has already cleared.
    bootIdIndex.clear();
    XObjectDefinitionLibrary::XclearDefinitions();
}

XDeviceModelDefinition* XDeviceModelDefinitionLibrary::XgetDefinitionByBootID (juce::uint16 bootId) const
{
    return bootIdIndex[(int) bootId];
}

bool XDeviceModelDefinitionLibrary::xloadComponentDefinition (const juce::XmlElement* element)
{
    auto definition = std::make_unique<XDeviceModelDefinition>();
    if (definition->XloadXML (element) == 0)
    {
        xlogInvalidDefinition ("XDeviceModelDefinitionLibrary");
        return false;
    }

    // A definition refused for its id is deleted by the add: it must not
    // reach the boot id index.
    auto* model = definition.release();
    const int bootId = model->XgetBootID();
    // Both the boot id and this test must be read before the add, because a refused model is
    // deleted there and the pointer then dangles.
    const bool idTaken = idIndex.contains (model->XgetID());
    xaddDefinition (model);
    // A repeated id still counts as handled, so the result is true, as for a repeated boot id
    // below.
    if (idTaken)
        return true;

    if (bootIdIndex.contains (bootId))
    {
        XUtility::XwriteLogString (1, "XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID="
                                          + juce::String (bootId));
        return true;
    }
    bootIdIndex.set (bootId, model);
    return true;
}
