/*
 * Specialises the connectivity component for equipment whose points belong to the network view.
 * Initialisation installs the point tag tables of XSystemIO, and loading refuses a component that
 * holds a point of another kind. Saving wraps the inherited output in a COMPONENT element.
 * Manufacturer and model go to the property rows and the BOM data, and the definition's image is
 * added to the DXF box.
 */
#include "model/XSystemComponent.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "definitions/XSystemComponentDefinition.h"
#include "model/XSystemIO.h"

namespace
{
    // Kept for the side effect of its initialiser, which registers the class with the factory
    // during static initialisation.
    const bool registeredSystemComponent = XObjectFactory::XregisterClass<XSystemComponent> (XClassKey::XSystemComponent);

    constexpr int kProjectDeviceKind = 0x1;
}

void XSystemComponent::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    // The inherited initialisation clears the kind bits, so this bit is added after it; in the
    // other order it would be lost.
    xsetObjectKindBits (XgetObjectKindBits() | kProjectDeviceKind);
    XsetTagTables (XSystemIO::XinputTags, XSystemIO::XoutputTags, XSystemIO::XinOutTags, XSystemIO::XNUM_TAG_KINDS);
}

bool XSystemComponent::XloadXML (const juce::XmlElement& element)
{
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;
    // The connectivity load has matched each point's direction to its element.
    const auto belongs = [] (XIO* point)
    {
        auto* systemPoint = dynamic_cast<XSystemIO*> (point);
        // Both tests are needed: the class alone would also let through an XSystemIO that is not
        // of a network view kind.
        return systemPoint != nullptr && systemPoint->XisNetworkViewKind();
    };
    for (const bool inputs : { true, false })
    {
        const int count = inputs ? XgetNumberOfInputs() : XgetNumberOfOutputs();
        for (int i = 0; i < count; ++i)
        {
            auto* point = inputs ? XgetInputPoint (i) : XgetOutputPoint (i);
            // An empty position is skipped; only a point that exists and is of the wrong kind
            // makes the load fail.
            if (point != nullptr && ! belongs (point))
            {
                XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                           juce::String ("XSystemComponent::XloadXML: IO point of another kind: ")
                                               + (inputs ? "input #" : "output #") + juce::String (i) + " DEF_ID "
                                               + juce::String (point->XgetObjectID()));
                // The first wrong point ends the check. What was loaded up to then is not taken
                // back here, so the caller has to act on the false.
                return false;
            }
        }
    }
    return true;
}

bool XSystemComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The start tag is left open for the attributes, which the inherited save writes and closes.
    // XConnectivityComponent is named directly, so a save defined in XModuleConnectivityComponent
    // would be passed over. The chain stops at the first failed write.
    return XwriteXmlBytes (out, "\n<COMPONENT")
        && XConnectivityComponent::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XwriteXmlBytes (out, "\n</COMPONENT>");
}

bool XSystemComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XModuleConnectivityComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // These rows depend on flagA alone, unlike the geometry rows, which also look at flagB and the
    // non-editable mark.
    list.XaddProperty (20, ! flagA, xmanufacturer);
    list.XaddProperty (42, ! flagA, xmodel);
    return true;
}

bool XSystemComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                          int& handleCounter, juce::uint32)
{
    // The box goes first, so the picture follows it in the file.
    if (! XNamedComponent::XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;
    const auto picture = XgetImageName();
    // Equipment without a symbol (the generic component) draws no picture.
    if (picture.isEmpty())
        return true;
    // The picture has to be registered before the entity is written, because the entity needs the
    // returned image. A null result makes the export of this component fail.
    auto* image = XDXFExportState::getInstance().XaddImage (picture, handleCounter);
    // The picture sits 3 in from the left edge and 19 below the top, and is 4 narrower than the
    // box: a box 100 wide gives 96.
    const int x = XclampToInt ((juce::int64) origin.x + xx + 3);
    const int y = XclampToInt ((juce::int64) origin.y - xy - 19);
    return image != nullptr && XDXFWriter::XwriteDXFImage (out, handleCounter, xwidth - 4, *image, x, y);
}

void XSystemComponent::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                     bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XSystemComponent::XfillBOMList: null bomData");
        return;
    }
    // These are pointers to the component's own texts, not copies, so the data must not be read
    // after the component is gone. They are set before the inherited call, which receives the same
    // data.
    bomData->manufacturer = &xmanufacturer;
    bomData->model = &xmodel;
    XConnectivityComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
}

juce::String XSystemComponent::XgetImageName() const
{
    // A missing definition, or one of another type, gives an empty name, which the drawing export
    // takes as no picture.
    auto* definition = dynamic_cast<XSystemComponentDefinition*> (xdefinition);
    return definition != nullptr ? definition->XgetImage() : juce::String();
}
