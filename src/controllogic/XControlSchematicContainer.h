#pragma once
#include "project/XDocumentContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include <map>

class XCTLCompilableComponent;
class XDSPBernowNetlist;
class XDeviceGenericParameterID;

// The project's control-logic schematic (130022, element CTL_SCHEMATIC): a
// document of control-logic blocks and their links. It takes "COMPONENT"
// children whose kind flags carry bit 256, grows its canvas for pasted
// blocks, answers the owner-device query with 0xFFFE, and keeps what the
// last compile left: MAX_IO_BUF (always written) and the installed drivers
// (the PROTOCOL ids of the generic bindings; INSTALLED_DRIVERS "12 40 7",
// written only when there are any; a loaded list may hold duplicates).
//
// The compile (XControlSchematicCompile.cpp):
//   - xpreCompileSchematic: execution order by hop, one IO-buffer id per
//     point from the current logic allocator; an invalid sequence gives
//     message 71 + "CTL0002" and code 2; the project save runs it as a check;
//   - XsaveCompiledSchematic: pre-compile with fresh allocators, bindings
//     refreshed from the device maps, DYNAMIC_ID / IN_BUF / OUT_BUF,
//     MAX_IO_BUF, installed drivers, then the file written;
//   - XgenerateNetlistParam: every block's parameters into the main-family
//     netlist of the device compile.
//
// The file ("ControlSchematic.xml" / "ProjectControlSchematic.xml") is the
// XML header with XML_TYPE 1, the CTL_SCHEMATIC element and the footer,
// written to "temp_ControlSchematic.xml" in the data folder (which stays
// there) and then put in place of the target through the checked save.
//
// Message thread only.
class XControlSchematicContainer : public XDocumentContainer, public XProjectControlSchematicInterface
{
public:
    static constexpr int XOBJECT_ID = 130022;
    static constexpr int XEDITOR_OBJECT_ID = 220017;
    static constexpr int XEDITOR_KIND = 4;
    static constexpr int XOWNER_DEVICE_ID = 0xFFFE;
    static constexpr const char* XFILE_NAME = "ControlSchematic.xml";

    XControlSchematicContainer();
    // Frees the installed-driver list, then the base.
    ~XControlSchematicContainer() override;

    // --- container operations ---------------------------------------------------------------
    // The control-logic editor (220017) for the parent, appended to the list;
    // editor kind 4. False when the factory gives nothing.
    bool XcreateObjectEditor (void* parent, void* editorKind, void* editorList) override;
    // Bit 8 (256) of the kind flags.
    bool XacceptsObjectKind (int kindBits) override;
    // A control-logic block gets DSP_TYPE 1; then the undoable add and the canvas fitted.
    void XaddChild (XBaseObject* child) override;
    int XgetOwnerDeviceID() override { return XOWNER_DEVICE_ID; }

    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;

    // --- the file -------------------------------------------------------------------------------
    // Writes the file and puts it in place of the target; the text out then
    // holds the target's whole text and every modified flag is cleared. The
    // full flag is passed to the blocks (presets and editing attributes).
    bool XsaveControlSchematicXML (const juce::File& target, juce::String& fileText, bool full);
    bool XsaveControlSchematicXML (const juce::String& targetPath, juce::String& fileText);

    // --- installed drivers and generic protocols -------------------------------------------------
    // The distinct PROTOCOL ids of the IO-bridge blocks' generic bindings, in child order.
    void XupdateInstalledDrivers();
    void XaddInstalledDriver (int id);
    void XclearInstalledDrivers() { xinstalledDrivers.clear(); }
    // Appends each id the list does not hold.
    void XgetInstalledDrivers (juce::Array<int>& list) const override;
    const juce::Array<int>& XgetInstalledDriverList() const { return xinstalledDrivers; }
    void XupdateGenericProtocols (const std::map<juce::uint16, int>& protocols);
    void XcollectGenericProtocols (juce::Array<int>& list) const override;

    // Over the panel controls among the children.
    void XupdateControlGenericIDs (const juce::HashMap<int, int>& componentToDefinition);
    void XcollectLuaDriverIDs (juce::Array<int>& list) const;
    void XcollectGenericDeviceIDs (juce::Array<int>& list) const;

    int XgetMaxIOBuffer() const { return xmaxIOBuffer; }

    // --- compile ---------------------------------------------------------------------------------
    bool xpreCompileSchematic (juce::Array<XCTLCompilableComponent*>& order, juce::uint16& moduleCount,
                               juce::uint16& largestAudioId, juce::uint16& largestLogicId, int& errorCode,
                               juce::String& errorText);
    bool XsaveCompiledSchematic (const juce::String& targetPath, const std::map<juce::uint16, juce::uint64>& deviceIds,
                                 const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters,
                                 juce::String& fileText, int& errorCode, juce::String& errorText);
    // The compile without the file, with the caller's allocators current:
    // pre-compile, bindings refreshed, DYNAMIC_ID / IN_BUF / OUT_BUF in order,
    // MAX_IO_BUF and the installed drivers. The order out lists the blocks.
    bool XassignCompiledSchematic (const std::map<juce::uint16, juce::uint64>& deviceIds,
                                   const std::map<juce::uint16, XDeviceGenericParameterID*>& deviceParameters,
                                   juce::Array<XCTLCompilableComponent*>& order, int& errorCode, juce::String& errorText);
    bool XgenerateNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount, XDSPBernowNetlist* netlist,
                                int& errorCode, juce::String& errorText) override;
    // The pre-compile with fresh allocators current for the call.
    bool XcheckControlSchematic (int& errorCode, juce::String& errorText);

    // --- XProjectControlSchematicInterface -----------------------------------------------------------
    bool xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic, int& errorCode,
                               juce::String& messages) override;
    // XsaveCompiledSchematic with the project's maps; the hash is the MD5 of the written file.
    bool XcompileProjectSchematic (const juce::File& file, const XProjectDeviceIDMaps& maps, juce::String& hash,
                                   int& errorCode, juce::String& messages) override;
    // Every compilable block rebuilds its current values, read from the device.
    void XregenerateCurrentValues (juce::uint64 deviceId) override;

private:
    int xmaxIOBuffer = 0;
    juce::Array<int> xinstalledDrivers;
};
