// XDorvanDSPDevice: the option rows of the property panel, which hand the
// project's scheduler and project-controller roles from device to device,
// and the option labels of the DXF drawing.
#include "devices/XDorvanDSPDevice.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XPropertyListInterface.h"
#include "model/XComponentPrompts.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"

namespace
{
    constexpr int kEnableText = 721;    // "Enable as Master"
    constexpr int kDisableText = 269;   // "Disable"
    constexpr int kSiteManagerMessage = 286;
    constexpr int kSwitchSchedulerMessage = 282;
    constexpr int kSwitchControllerMessage = 283;

    constexpr int kLabelWidth = 90;
    constexpr int kLabelHeight = 15;
    constexpr juce::uint16 kLabelRadius = 2;
    constexpr int kLabelColour = 0x808080;
    constexpr int kLabelTextColour = 0x0A0A0A;
    constexpr float kLabelTextHeight = 5.0f;
    constexpr int kLabelAttachment = 5;
    constexpr int kFirstRowOffset = 29;
    constexpr int kSecondRowOffset = 46;
}

bool XDorvanDSPDevice::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDorvanDevice::XgetPropertyList (list, flagA, flagB))
        return false;
    // The rows can be edited only with both flags set and the device editable; otherwise they are
    // still listed, but read-only.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    const auto text = [] (bool on) { return XgetUIText (on ? kEnableText : kDisableText); };
    if (XhasScheduler())
        list.XaddProperty (kSchedulerRow, readOnly, text (xschedulerOption));
    if (XhasController())
        list.XaddProperty (kControllerRow, readOnly, text (xcontrollerOption));
    return true;
}

// Decides whether this device may take a role, asking the user where needed, and changes nothing
// itself. XsetPropertyValue calls it only when switching on and after finding the project, so the
// pointer is used here without a test.
bool XDorvanDSPDevice::xmayTakeRole (int row)
{
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    if (row == kSchedulerRow)
    {
        // An older scheduler device settles the matter: the user gets a message but no choice, and
        // the switch question below is not reached.
        if (project->XhasOlderSchedulerDevice())
        {
            XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (kSiteManagerMessage));
            return false;
        }
        // The question appears only when the role is already held; with no holder the left side is
        // true and no box is shown.
        return ! project->XhasOptionDevice (XProjectContainer::XROLE_SCHEDULER)
            || XComponentPrompts::XshowQuestionYesNoBox (XgetMessageText (kSwitchSchedulerMessage));
    }
    return ! project->XhasOptionDevice (XProjectContainer::XROLE_CONTROLLER)
        || XComponentPrompts::XshowQuestionYesNoBox (XgetMessageText (kSwitchControllerMessage));
}

bool XDorvanDSPDevice::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDorvanDevice::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != kSchedulerRow && propertyId != kControllerRow)
        return false;

    // The rows carry localised words, not booleans, so the value is compared with the same text
    // the row was built from. Another string counts as off.
    const bool on = value.toString() == XgetUIText (kEnableText);
    const bool current = propertyId == kSchedulerRow ? xschedulerOption : xcontrollerOption;
    auto* project = dynamic_cast<XProjectContainer*> (XgetProjectContainer());
    // Choosing the value already in force returns false before a prompt or a clear, so the current
    // holder keeps the role.
    if (on == current || project == nullptr)
        return false;
    if (on && ! xmayTakeRole (propertyId))
        return false;

    // Only one device of the project holds a role.
    if (propertyId == kSchedulerRow)
    {
        // Clearing comes before setting because the clear goes through the whole project and may
        // reach this device too; in the other order it could wipe the flag just set.
        project->XclearOptionFlags (XProjectContainer::XROLE_SCHEDULER);
        XsetOptionFlagB (on);
    }
    else
    {
        project->XclearOptionFlags (XProjectContainer::XROLE_CONTROLLER);
        XsetOptionFlagA (on);
    }
    return true;
}

bool XDorvanDSPDevice::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                          int& handleCounter, juce::uint32 colour)
{
    if (! XDorvanDevice::XwriteDXFEntities (out, origin, size, handleCounter, colour))
        return false;

    const int width = XCardConnectivityComponent::xwidth, height = XCardConnectivityComponent::xheight;
    // The sum runs in 64 bits and is clamped to int at the end, so large coordinates do not wrap
    // round.
    const int x = XclampToInt ((juce::int64) (width - kLabelWidth) / 2 + xx + origin.x);
    // Row offsets are added to this base. With origin.y 0, height 100 and xy 20 it is -120, so the
    // rows lie at -91 and -74: 17 apart, which leaves a gap of 2 between labels 15 high.
    const juce::int64 top = (juce::int64) origin.y - height - xy;
    int y = XclampToInt (top + kFirstRowOffset);

    // Captures y by reference, so each call draws at the row set just before it. The fill is
    // written ahead of the text, and a failed fill skips the text.
    const auto label = [&] (const char* text)
    {
        return XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, x, y, kLabelWidth, kLabelHeight, kLabelRadius,
                                                  kLabelColour)
            && XDXFWriter::XwriteDXFMText (out, handleCounter, text, kLabelWidth, kLabelHeight, kLabelTextHeight,
                                          kLabelAttachment, kLabelTextColour, x, y);
    };
    if (XhasController() && xcontrollerOption)
    {
        if (! label ("Project Controller"))
            return false;
        // Moves on only after a controller label was drawn; a scheduler label on its own takes the
        // first row.
        y = XclampToInt (top + kSecondRowOffset);
    }
    if (XhasScheduler() && xschedulerOption && ! label ("Project Scheduler"))
        return false;
    return true;
}
