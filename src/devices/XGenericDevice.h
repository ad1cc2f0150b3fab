#pragma once
#include "devices/XDorvanBaseDevice.h"

// A device of another maker driven through a user-defined generic protocol
// (GENERIC_DEVICE; definition ids 701004, 701006, 701007, 701036): a
// card-based project device of 250 by 120 whose network-view tile is always
// the generic one, and whose default control panels come from a user file.
//
// The panel file is "ThirdPartyControlScreen/<CHILD>" in the data folder,
// CHILD being the definition's text; it must carry file type 4 in its header.
// Each DORVAN_PANEL element under its root becomes a control panel child in
// file order. A CHILD that leaves the panel folder (".." or an absolute
// path) is refused with a level-1 line.
class XGenericDevice : public XDorvanBaseDevice
{
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 120;
    static constexpr int kPanelFileType = 4;

    explicit XGenericDevice (XPhysicalDevice* physicalDevice = nullptr);

    // "\n<GENERIC_DEVICE", the card-based element, "\n</GENERIC_DEVICE>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // True; the device has no control panel of its own.
    bool XcreateObjectControlPanel (void* first, void* second, void* third) override;
    bool XcreateControlDisplays (XBaseObject* parentEditor, juce::Array<XBaseObject*>& displays,
                                 juce::StringArray& pageNames) override
    {
        return XcreateObjectControlPanel (parentEditor, &displays, &pageNames);
    }
    // The panels of the file, added in order; the last added (null when
    // none). A panel that fails to load stops the creation (level-1 line);
    // those added before stay.
    XBaseObject* XcreateDefaultChild() override;
    int XgetNetworkViewGUIObjectID() override { return kDefaultNetworkViewID; }

    // The panel file of the definition's CHILD; none (and false) without a
    // CHILD, a data folder, or for a CHILD that leaves the panel folder.
    bool XgetPanelFile (juce::File& file);
};
