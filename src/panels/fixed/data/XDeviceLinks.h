#pragma once
#include "panels/fixed/data/XDeviceLinkEntry.h"
#include <memory>
#include <vector>

// The channel links of the fixed-panel processors: every channel of one
// direction of one physical device carries at most one link group, and a
// value set on one channel's control is repeated on the other channels of
// the same device, direction and group (XControlBaseComponent's linked-
// channel relay). The links belong to devices, not to projects: one process-
// wide list, loaded from "DeviceLinks.xml" in the data folder when the
// console starts and saved there when it shuts down.
//
//     auto& links = XDeviceLinks::getInstance();
//     links.XsetLink (deviceId, 1, 0, 4);            // output 4 joins group 0
//     for (int n = 0; n < links.XgetLinkCount (deviceId, 1, 0); ++n)
//         links.XgetLinkedChannel (deviceId, 1, 0, n);
//
// Entries stay in the order they were read or added. Setting a link updates
// the first entry of the same device, direction and channel; an unlinked
// entry stays with group -1 (and is not saved). Lookups use the first
// matching entry. Message thread only, no lock.
class XDeviceLinks
{
public:
    static constexpr const char* XFILE_NAME = "DeviceLinks.xml";
    static constexpr const char* XTEMP_FILE_NAME = "temp_DeviceLinks.xml";
    static constexpr int XFILE_TYPE = 16;

    // The list, made empty at the first call.
    static XDeviceLinks& getInstance();
    // Deletes the list and its entries; the next getInstance makes a new one.
    static void deleteInstance();

    XDeviceLinks() = default;
    XDeviceLinks (const XDeviceLinks&) = delete;
    XDeviceLinks& operator= (const XDeviceLinks&) = delete;

    // Adds the linked entries of the data folder's "DeviceLinks.xml" (every
    // "DEVICE" of every "DEVICE_LINKS" child of the root, in file order) to
    // the list. A "DEVICE" without a link group, or with a negative one, is
    // skipped. A missing or unreadable file adds nothing and says nothing.
    void XloadDeviceLinksXML();

    // Writes "DeviceLinks.xml": the standard header (type 16),
    // "\n<DEVICE_LINKS>", every linked entry in list order, "\n</DEVICE_LINKS>\n"
    // and the standard footer, through "temp_DeviceLinks.xml" (which stays),
    // checked and then put in place in one step. False when any piece could
    // not be written; the old file then stays as it was.
    bool XsaveDeviceLinksXML() const;

    // The first entry of the device, direction and channel takes the group;
    // without one a new entry is appended. Answers the group.
    int XsetLink (juce::int64 deviceId, int direction, int linkGroup, int channel);
    // The first entry of the device, direction and channel gets group -1.
    void XremoveLink (juce::int64 deviceId, int direction, int channel);
    // The group of the first entry of the device, direction and channel, or -1.
    int XgetLink (juce::int64 deviceId, int direction, int channel) const;
    // How many entries have the device, direction and group.
    int XgetLinkCount (juce::int64 deviceId, int direction, int linkGroup) const;
    // The channel of the n-th (from 0, list order) entry with the device,
    // direction and group; 0 when there are not that many.
    int XgetLinkedChannel (juce::int64 deviceId, int direction, int linkGroup, int n) const;

    int XgetNumEntries() const { return (int) entries.size(); }
    const XDeviceLinkEntry* XgetEntry (int index) const;

private:
    XDeviceLinkEntry* xfindChannel (juce::int64 deviceId, int direction, int channel) const;

    std::vector<std::unique_ptr<XDeviceLinkEntry>> entries;
};
