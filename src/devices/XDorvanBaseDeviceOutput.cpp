// What a card-based project device writes beyond its element: its property
// rows, its drawing in the DXF export, its entry of the bill of materials and
// the labels of its network-audio points from the mapped device's Dante names.
#include "devices/XDorvanBaseDevice.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "devices/XDevicePointLabels.h"
#include "devices/XPhysicalDevice.h"
#include "model/XSystemIOKinds.h"
#include "proxies/XDeviceProxy.h"

namespace
{
    constexpr juce::uint32 kMappedColour = 0x5A5A5A;
    constexpr juce::uint32 kNotMappedColour = 0xB85252;
    constexpr juce::uint32 kBoxColour = 0xFF000000;

    // SKU, else DESC, else empty.
    juce::String cardNameOf (const XDeviceIOCard* card)
    {
        // A missing card and a card without a definition are treated alike and give an empty name.
        auto* definition = card != nullptr ? card->XgetCardDefinition() : nullptr;
        if (definition == nullptr)
            return {};
        return definition->XgetSKU().isNotEmpty() ? definition->XgetSKU() : definition->XgetDescription();
    }

    juce::String dottedAddress (const juce::uint8* bytes)
    {
        // The caller must supply at least four bytes, which are written in array order. Each one
        // promotes to int, so it appears as a decimal number and not as a character.
        if (bytes == nullptr)
            return {};
        return juce::String (bytes[0]) + "." + juce::String (bytes[1]) + "." + juce::String (bytes[2]) + "."
             + juce::String (bytes[3]);
    }
}

bool XDorvanBaseDevice::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XCardConnectivityComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // Added after the card-based rows, and left out when those fail.
    xaddMakerRows (list, flagA);
    return true;
}

void XDorvanBaseDevice::xgetMappingText (juce::String& text, juce::uint32& colour)
{
    // The line names the mapped device's IP address, whatever its label says.
    if (XisMapped())
    {
        text = "Mac : " + dottedAddress (XgetMappedPhysicalDevice()->XgetIPAddress());
        colour = kMappedColour;
    }
    else
    {
        text = "Mac : Not Mapped";
        colour = kNotMappedColour;
    }
}

bool XDorvanBaseDevice::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                           int& handleCounter, juce::uint32)
{
    // The caller's colour is ignored: the box is drawn in the fixed colour. Entities already
    // written stay in the stream when a later step fails, so false means that the output is
    // incomplete.
    if (! XCardConnectivityComponent::XwriteDXFEntities (out, origin, size, handleCounter, kBoxColour))
        return false;

    // Widened to 64 bits before adding, so the sum cannot overflow before it is clamped. With
    // origin.x 100 and xx 50 the result is 153, used for both the image and the text.
    const int x = XclampToInt ((juce::int64) origin.x + xx + 3);
    auto* image = XDXFExportState::getInstance().XaddImage (XgetDeviceImageName(), handleCounter);
    // An image that cannot be registered fails the whole drawing, just like a failed write.
    if (image == nullptr
        || ! XDXFWriter::XwriteDXFImage (out, handleCounter, XCardConnectivityComponent::xwidth - 4, *image, x,
                                         XclampToInt ((juce::int64) origin.y - xy - 19)))
        return false;

    if (XisConfigMappable())
    {
        juce::String text;
        juce::uint32 colour = 0;
        xgetMappingText (text, colour);
        // Subtracting the height leads to the lower edge, and 12 lifts the text above it: origin.y
        // 1000, height 300 and xy 200 give 512.
        const int y = XclampToInt ((juce::int64) origin.y - XCardConnectivityComponent::xheight - xy + 12);
        if (! XDXFWriter::XwriteDXFMText (out, handleCounter, text, XCardConnectivityComponent::xwidth - 6, 10, 5.0f, 5, (int) colour, x, y))
            return false;
    }
    return true;
}

void XDorvanBaseDevice::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                      bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XDorvanBaseDevice::XfillBOMList: null bomData");
        return;
    }
    // Filled in before the card-based step, which receives the same record with these texts
    // already set.
    xsetMakerTexts (*bomData);
    auto* definition = XgetDorvanDefinition();
    XCardConnectivityComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);

    if (definition == nullptr)
        return;
    juce::StringArray options;
    if (definition->XisIOCardConfigurable())
    {
        juce::StringArray names;
        juce::Array<int> counts;
        // Bounded by the definition's card limit and by XNUM_SLOTS, so a larger limit in a
        // definition does not lead past the slots the component has.
        for (int slot = 0; slot < definition->XgetIOCardMax() && slot < XNUM_SLOTS; ++slot)
        {
            auto* card = XgetSlotCard (slot);
            if (card == nullptr)
                continue;
            const auto name = cardNameOf (card);
            // Cards are grouped by name in order of first appearance, and names and counts share
            // their index. Slots holding A, B, A, A give the names A, B and the counts 3, 1,
            // written as "3 x (A), 1 x (B)". Different cards with the same name are counted
            // together.
            const int index = names.indexOf (name);
            if (index < 0)
            {
                names.add (name);
                counts.add (1);
            }
            else
            {
                counts.set (index, counts[index] + 1);
            }
        }
        for (int i = 0; i < names.size(); ++i)
            options.add (juce::String (counts[i]) + " x (" + names[i] + ")");
    }
    if (definition->XisDanteOptionAvailable())
        options.add ("1 x (" + cardNameOf (XgetDanteCard()) + ")");
    // Appended, so text already in the record stays in front, with no separator added between the
    // two.
    bomData->optionText += options.joinIntoString (", ");
}

void XDorvanBaseDevice::XupdateDanteIONamesFromPhysicalDevice (int& receiveCount, int& transmitCount)
{
    // For an unmapped design the device passed here is null.
    XDevicePointLabels::XlabelFromDanteNames (*this, XgetMappedPhysicalDevice(), receiveCount, transmitCount,
                                              "XDorvanBaseDevice");
}
