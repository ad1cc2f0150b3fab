#pragma once
#include "project/XDocumentContainer.h"
#include "project/XProject3rdPartyConfigListener.h"
#include "project/XProjectPresetContainer.h"
#include "project/XProjectDeviceIDMaps.h"
#include "project/XProjectScheduleContainer.h"
#include "project/XProjectThirdPartyControlEntry.h"
#include <memory>

class XDSP3rdPartyEntry;
class XProjectDSPDeviceInterface;
class XProjectDeviceInterface;
class XProjectDorvanDSPRoles;
struct XBOMData;
struct XProjectPushContext;

// The project document (PROJECT, type 130001): the one container a user
// opens, edits and saves. Its children are the devices of the design and the
// network-view components; it owns three lists every project has, the
// presets (78100), the schedules (130017) and the project-level control-logic
// schematic (130022, made when that class is registered). It adds the
// project's descriptive texts, the power-on preset, the password hash (KEY),
// the path of its file, and the rules that give the scheduler and controller
// roles to the main-family DSP devices.
//
// The component model's device relays end here: the project finds the
// addressed DSP device among its children and asks it.
//
// The password itself never reaches the project: callers hand over its hash
// text (XgetPasswordHashText), and the project neither logs nor shows KEY.
// Message thread only.
class XProjectContainer : public XDocumentContainer, public XProjectPresetContainerListener
{
public:
    static constexpr juce::uint16 kNoPowerOnPreset = 1000;
    static constexpr int kPowerOnPresetProperty = 113;
    static constexpr int kEditorObjectID = 220000;
    static constexpr int kPresetContainerObjectID = 78100;
    static constexpr int kScheduleContainerObjectID = 130017;
    static constexpr int kControlSchematicObjectID = 130022;

    enum XRole { XROLE_SCHEDULER = 0, XROLE_CONTROLLER = 1 };

    // The three lists are made here, with the project as their parent.
    XProjectContainer();
    // Deletes the three lists, then the container part deletes the children.
    ~XProjectContainer() override;

    // --- container operations -----------------------------------------------------------
    // The project editor (220000) for one of the project's children: first =
    // the parent view, second = the child. Null (logged) for any other object.
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // Bit 0 of the kind bit set.
    bool XacceptsObjectKind (int kindBits) override;
    // The undoable add, the canvas fitted, then the role rules.
    void XaddChild (XBaseObject* child) override;
    // Unlinks a removed control device from every DSP device, then the
    // undoable remove and the canvas fitted.
    void XremoveChild (XBaseObject* child) override;

    // --- component operations -----------------------------------------------------------
    // Attributes and children, the lists, the linked control devices resolved,
    // every modified flag cleared.
    bool XloadXML (const juce::XmlElement& element) override;
    // The document attributes, then the project's own (missing ones take their defaults).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // "\n<PROJECT", attributes, ">", children, the three lists, "\n</PROJECT>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // The document rows, then row 113 (power-on preset) for project type 1.
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The document's drawing, always in opaque black.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    using XDocumentContainer::XsaveDXF;

    bool XrelayDeviceQuery (int deviceCompId, const juce::String& name) override;
    int XrelayDeviceLookup (int deviceCompId) override;
    bool XrelayDeviceCommand (int key, int deviceCompId, int moduleCompId, const juce::String& name) override;
    bool XrelayDeviceSetting (int key, int deviceCompId, int moduleCompId) override;
    bool XrelayAnyDeviceQuery (const juce::String& ipAddress, juce::String& message) override;
    // The project, its children and the three lists.
    bool XsetModifiedRecursive (bool modified) override;

    // --- XProjectPresetContainerListener ------------------------------------------------
    // A power-on preset whose preset is gone falls back to 1000 (not marked modified).
    void XpresetContainerChanged (XProjectPresetContainer* container) override;

    // --- password ---------------------------------------------------------------------
    // Stores the hash text as KEY (empty: no password) and marks the project modified.
    void XsetProjectKey (const juce::String& hashText);
    const juce::String& XgetProjectKey() const { return xkey; }
    // The signed decimal text of the 64-bit text hash (h = h * 101 + c over
    // the code points, from 0): the form KEY holds. Files of other
    // installations carry it, so it stays this unsalted hash.
    static juce::String XgetPasswordHashText (const juce::String& password);
    // Whether the typed password matches KEY.
    bool XisPasswordAccepted (const juce::String& typedPassword) const;

    // PROJECT_ID := the clock's time in milliseconds since 1970; returns it.
    juce::String XgenerateProjectKey();

    // --- 3rd-party configuration listeners ----------------------------------------------
    // Null and duplicates are ignored.
    void XaddProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener);
    void XremoveProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener);
    // Tells every listener, last to first (one may remove itself).
    void XnotifyProjectListeners();

    // --- roles of the main-family DSP devices --------------------------------------------
    bool XhasOptionDevice (int role);
    // The component id of the first device with the role, 0 when none.
    juce::uint16 XfindOptionDevice (int role);
    // The first device with the controller role, or null.
    XProjectDorvanDSPRoles* XgetMarkedDorvanDSPDevice();
    void XclearOptionFlags (int role);
    // An older-family site master, or a console device of the site-master kind.
    bool XhasOlderSchedulerDevice();
    // Every main-family DSP device resolves its linked control-device ids.
    void XforEachDorvanDSPDevice();

    // Makes the schedule list and the control schematic when they are missing.
    void XcreateMissingContainers();

    // --- project file (XProjectFile.cpp) ---------------------------------------------------
    // Checks the devices and the control logic (asking the user about
    // warnings), hands the devices their id maps, writes the file through
    // "temp_Project.xml" in the data folder, rotates the target's three
    // backups and replaces the target in one step (renamed over it; from
    // another file system through a copy beside it), so that the target is
    // whole at every moment. Success clears every modified flag.
    bool XsaveProjectXML (const juce::File& target);
    // Whether the last XsaveProjectXML ended because the user declined the
    // check's question or warning (nothing failed: no error to report).
    bool XwasLastSaveDeclined() const { return lastSaveDeclined; }
    // XsaveProjectXML with the stored file path; without one (not an
    // absolute path) nothing is checked or written and the copy error is logged.
    bool XsaveProject();
    // Reads a project file into this new, empty project; the message gets the
    // report of invalid custom Lua drivers. The path is stored first.
    bool XloadProjectXML (const juce::String& path, juce::String& message);
    // Checks the custom Lua driver of every Lua-driven Dante device element
    // before anything is loaded; false (the errors in the message) when one is invalid.
    bool XcheckCustomLuaDrivers (const juce::XmlElement& projectElement, juce::String& message);
    // After a load: the Lua-driven devices take their changed driver ids, and
    // the controls and control-logic modules bound to them follow.
    bool XrefreshLuaDriverDevices (bool& changed, juce::String& message);
    // The four device-id maps over the children in order.
    XProjectDeviceIDMaps XbuildDeviceIDMaps();

    static constexpr const char* kTemporaryFileName = "temp_Project.xml";
    // The temporary file of a save: the data folder, "/", "temp_Project.xml".
    static juce::File XgetTemporaryFile();

    // --- files made for the devices (XProjectDeviceFiles.cpp) -------------------------------
    static constexpr const char* kWebConfigFileName = "project.conf";
    static constexpr const char* kArchiveFileName = "TempProjectXML.zip";
    static constexpr const char* kControlSchematicFileName = "ProjectControlSchematic.xml";
    // The largest project file that is packed for the scheduler device.
    static constexpr juce::int64 kMaxArchivedProjectSize = 52480000;
    // The data folder, "/", the name; an empty file without an absolute data folder.
    static juce::File XgetDataFolderFile (const juce::String& name);
    // Writes "project.conf": the project's name and the mapped id of every
    // DSP device, for the devices' web servers. False (logged) when the file
    // cannot be made.
    bool XgenerateProjectWebConfigFile();
    // Whether the saved project file may be packed; the message says why (or why not).
    bool XcheckProjectFileSize (juce::String& message);

    // --- project-wide device operations (XProjectDeviceOperations.cpp) --------------------
    // The outputs of a compile of all devices, one element per compiled
    // device in compile order (control devices first).
    struct XCompileOutputs
    {
        juce::Array<XBaseObject*> devices;
        juce::StringArray names;       // main- and older-family devices; else empty
        juce::Array<bool> targetFlags;
        juce::StringArray targetNames;
        juce::Array<bool> onlineFlags;
        juce::Array<juce::uint8> targetBytes;
        juce::Array<int> statusCodes;
        juce::Array<bool> uploadFlags;
        juce::Array<bool> archiveFlags;
    };
    // Compiles every device (the main-family control devices first), the
    // schedules and the control logic, checks the project file for the
    // archive and decides which devices need an upload. Stops at the first
    // device whose compile fails.
    bool XcompileProjectDevices (XCompileOutputs& outputs, juce::String& archiveMessage, bool& archiveFlag,
                                 juce::String& messages, int& errorCode);
    // Firmware, login and Dante sampling rate of every configured device in
    // use; never stops early. Error code 1 a warning, 2 an error.
    bool XcheckDevicesBeforeOnline (int& errorCode, juce::String& messages);
    // XcompileProjectDevices, then (when it succeeded) XcheckDevicesBeforeOnline.
    bool XcompileProject (XCompileOutputs& outputs, juce::String& archiveMessage, bool& archiveFlag,
                          juce::String& messages, int& errorCode);
    // Makes "TempProjectXML.zip" when the project has a stored path, then
    // pushes every device that is (selected or addressed by control IP)
    // and has its second flag; false when any push failed.
    bool XpackProjectForDevice (XProjectPushContext* context, const juce::Array<XBaseObject*>& devices,
                                const juce::Array<bool>& selected, const juce::Array<bool>& secondFlags,
                                const juce::Array<int>& statusCodes, const juce::Array<juce::uint8>& options,
                                juce::uint8 value, int number);
    // Every device in use readies itself (all run); false when any failed.
    bool XprepareDevicesOnline (int& errorCode, juce::String& messages);
    // One record per device and network-view component, shared counters.
    // Every record in the list is new; the caller deletes them.
    void XfillProjectBOMList (juce::Array<XBOMData*>& list);
    // The 3rd-party control entries of every DSP device, in child order.
    void XforEachActiveDSPDevice (juce::Array<XProjectThirdPartyControlEntry>& list);
    // The entries themselves (owned by the modules' lists), every DSP device
    // in child order adding its own, sorted by device name, module name,
    // channel, band and parameter; item numbers from 1 per device.
    void XforEachActiveDSPDevice (juce::Array<XDSP3rdPartyEntry*>& list);
    // Lookups in a DSP device (older family, DSP console, main family) by its component id.
    juce::String XgetDeviceModuleName (int deviceId, int moduleId);
    juce::String XgetDeviceParameterName (int deviceId, int moduleId, int parameterNumber);
    // Older-family and DSP console devices only.
    void XgetDeviceParameterRange (int deviceId, int moduleId, int parameterNumber, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit);
    // Presets over the DSP devices.
    bool XrecallPresetOnDevices (bool online, int presetId);
    bool XremovePresetFromDevices (int presetId);
    bool XcopyPresetOnDevices (int sourceId, int targetId);
    // Names "Preset n" every unnamed slot below 200 that a DSP device uses.
    void XfillDevicePresetNames();

    // --- seam for tests ----------------------------------------------------------------------
    // Opens the stream a save writes the temporary file through; empty: a
    // file output stream with a 32768-byte buffer.
    using XStreamOpener = std::function<std::unique_ptr<juce::OutputStream> (const juce::File& file)>;
    static void XsetTemporaryStreamOpener (XStreamOpener opener);

    // --- fields -----------------------------------------------------------------------
    int XgetProjectType() const { return xprojectType; }
    // Sets the project type to 1 (without marking the project modified).
    void XsetProjectType() { xprojectType = 1; }
    const juce::String& XgetProjectID() const { return xprojectID; }
    void XsetProjectID (const juce::String& text) { xprojectID = text; }
    const juce::String& XgetFilePath() const { return xfilePath; }
    void XsetFilePath (const juce::String& path) { xfilePath = path; }
    const juce::String& XgetCompanyName() const { return xcompanyName; }
    void XsetCompanyName (const juce::String& text) { xcompanyName = text; }
    const juce::String& XgetCompanyAddress() const { return xcompanyAddress; }
    void XsetCompanyAddress (const juce::String& text) { xcompanyAddress = text; }
    const juce::String& XgetAuthor() const { return xauthor; }
    void XsetAuthor (const juce::String& text) { xauthor = text; }
    const juce::String& XgetDescription() const { return xdescription; }
    void XsetDescription (const juce::String& text) { xdescription = text; }
    const juce::String& XgetNote() const { return xnote; }
    void XsetNote (const juce::String& text) { xnote = text; }
    juce::uint16 XgetPowerOnPreset() const { return xpowerOnPreset; }
    void XsetPowerOnPreset (juce::uint16 id) { xpowerOnPreset = id; }

    XProjectPresetContainer* XgetPresetContainer() const { return xpresetContainer.get(); }
    XProjectScheduleContainer* XgetScheduleContainer() const { return xscheduleContainer.get(); }
    // The project-level control-logic schematic, or null while its class is not registered.
    XDocumentContainer* XgetControlSchematic() const { return xcontrolSchematic.get(); }
    const juce::Array<XProject3rdPartyConfigListener*>& XgetProject3rdPartyConfigListeners() const
    {
        return x3rdPartyListeners;
    }

private:
    template <class T>
    std::unique_ptr<T> xcreateList (int objectId);
    bool xloadLists (const juce::XmlElement& element);
    void xapplyRoleRules (XBaseObject* child);
    // The child that is a DSP device with the component id, or null.
    XProjectDSPDeviceInterface* xfindDSPDevice (int deviceCompId) const;
    juce::Array<XProjectDorvanDSPRoles*> xgetDorvanDSPDevices() const;
    // A DSP device of the three DSP families (main, older, DSP console).
    XProjectDSPDeviceInterface* xgetPresetDevice (XBaseObject* child) const;
    // The child with the component id when it is such a device.
    XProjectDSPDeviceInterface* xgetLookupDevice (int deviceId, bool rangeOnly);
    // The checks before a save, with the boxes; false when the save must not go on.
    bool xcheckBeforeSave();
    bool lastSaveDeclined = false;
    // Deletes the old archive and packs the project file into a new one
    // (only with a stored path, when the size check passes); true when written.
    bool xmakeProjectArchive();

    int xprojectType = 0;
    juce::String xprojectID;
    juce::String xfilePath;
    juce::String xcompanyName;
    juce::String xcompanyAddress;
    juce::String xauthor;
    juce::String xdescription;
    juce::String xnote;
    juce::String xkey;
    juce::uint16 xpowerOnPreset = kNoPowerOnPreset;
    std::unique_ptr<XProjectPresetContainer> xpresetContainer;
    std::unique_ptr<XProjectScheduleContainer> xscheduleContainer;
    std::unique_ptr<XDocumentContainer> xcontrolSchematic;
    juce::Array<XProject3rdPartyConfigListener*> x3rdPartyListeners;
};
