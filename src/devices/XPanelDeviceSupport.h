#pragma once
#include "devices/XBaseDevice.h"
#include <functional>

class XComponent;
class XDSPGenericParameterID;
class XHalvorinPanelImageConfig;

// What the devices that carry control panels share: the not-mapped message,
// their work files in the data folder, the panel tables built from the
// project's maps, the two panel compile passes and the design file writer.
// Message thread only.
namespace XPanelDeviceSupport
{
    // "Device \"" (message 12), the name, message 15 and a line feed.
    juce::String XnotMappedText (const juce::String& deviceName);
    // Message <id>, the name and a line feed.
    juce::String XmessageWithName (int messageId, const juce::String& deviceName);

    // The data folder of the settings, "/", the decimal device id, "temp_"
    // and the name; none (an empty file) without an absolute data folder.
    juce::File XdeviceWorkFile (juce::uint64 deviceId, const juce::String& name);
    // The data folder of the settings, "/" and the name; none as above.
    juce::File XdataFolderFile (const juce::String& name);
    // Whether a file name given by a definition stays inside the folder it is
    // joined to: relative, without ".." among its parts (either separator
    // counted), no drive or root.
    bool XstaysInFolder (const juce::String& name);
    // Deletes the file when it exists as one, then creates it empty with its
    // folder; true when a file stands there afterwards.
    bool XrecreateEmptyFile (const juce::File& file);
    // The whole file into the block; false when it cannot be opened or read whole.
    bool XreadWholeFile (const juce::File& file, juce::MemoryBlock& data);

    // The four device tables the panel controls take, made from the
    // project's maps: component id -> device id, the DSP devices' list,
    // the generic table the controls fill (starts empty), component id -> DSP type.
    struct XPanelTables
    {
        XPanelTables (const XBaseDevice::XDeviceTargets& deviceTargets, const XBaseDevice::XDeviceTargets& dspTargets,
                      const XBaseDevice::XDeviceTypes& dspTypes);

        juce::HashMap<int, juce::int64> componentToDevice;
        juce::HashMap<int, juce::int64> deviceList;
        juce::HashMap<int, XDSPGenericParameterID*> genericTable;
        juce::HashMap<int, int> dspTypes;
    };

    // Every control-panel child, in order, passes the tables to its controls;
    // false at the first page that answers false.
    bool XgenericUpdatePanelControls (XPanelTables& tables, const juce::Array<XBaseObject*>& children, int& status,
                                      juce::String& errorText);
    // Every control-panel child, in order, adds its pictures to the image
    // record; false at the first page that answers false.
    bool XgenericCollectPanelImages (const juce::Array<XBaseObject*>& children, XHalvorinPanelImageConfig& images, int& status,
                                     juce::String& errorText);

    // A push's design step: the work file is made anew, the device writes its
    // design into it and the file is read back whole into data; the work file
    // is gone afterwards either way. A failed write adds message
    // saveFailedMessage with the name, a failed read message 68; false then.
    bool XwriteAndReadBack (const juce::File& workFile, const std::function<bool (const juce::File&)>& save,
                            int saveFailedMessage, const juce::String& deviceName, juce::MemoryBlock& data,
                            juce::String& errorText);
    // Copies the data into bytes a record allocated (nothing without bytes or data).
    void XcopyInto (juce::uint8* bytes, const juce::MemoryBlock& data);

    // The generic-protocol definitions of the ids as one file (header, each
    // definition, footer), whole or not at all; false without the library.
    bool XwriteGenericProtocolFile (const juce::File& file, const juce::Array<int>& ids);

    // Writes a design file: the work file "temp_PanelDevice.xml" of the data
    // folder is made anew, the XML file header of the type, the body and the
    // footer are written, and the work file is moved onto the target. Each
    // failure writes "<logPrefix>Error creating temp file", "...Error writing
    // header", "...Error writing panel XML", "...Error writing footer" or
    // "...Error copying temp file" (level 1) and answers false.
    // The Kelpo wall devices name their own work file (temporaryName).
    bool XwriteDesignFile (const juce::File& target, int fileType, const juce::String& logPrefix,
                           const std::function<bool (juce::OutputStream&)>& body,
                           const juce::String& temporaryName = "temp_PanelDevice.xml");
}
