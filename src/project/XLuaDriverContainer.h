#pragma once
#include "definitions/lua/XLuaDeviceDriverDefinition.h"
#include "project/XNamedContainer.h"

class XGenericParamDefinition;

// A custom Lua device driver while it is edited (type 130026): the driver's
// definition, held by value, and the control-panel pages the driver offers
// (Lua panel containers, LUA_PANEL, as children). It is a document of its own,
// written to and read from a driver file:
//
//     <BERNOW> header (type 15)
//     <LIBRARY>
//       <DRIVER_DEF> the definition's DEFINITION element </DRIVER_DEF>
//       <LUA_INTERFACE_DEF ...container attributes...> pages, EDIT_ATTR </LUA_INTERFACE_DEF>
//     </LIBRARY></BERNOW>
//
// The file is written through "temp_LuaDriver.xml" in the data folder, which
// replaces the target only once it is whole on disk; a failed save leaves the
// target as it was. Failures are level-1 log lines and a false result.
class XLuaDriverContainer : public XNamedContainer
{
public:
    static constexpr int kObjectID = 130026;
    static constexpr int kLuaPanelObjectID = 130027;
    static constexpr int kDriverEditorObjectID = 220021;
    static constexpr int kScriptEditorObjectID = 220020;
    static constexpr int kPanelEditorObjectID = 220008;
    static constexpr const char* kTempFileName = "temp_LuaDriver.xml";

    XLuaDriverContainer();

    // --- container part ----------------------------------------------------------------
    // The base copy; a Lua driver target then copies this definition.
    bool XcloneChildren (XBaseContainer* target) override;
    // first = parent view (XBaseObject*), second = kind (int*, set to 1),
    // third = editor list (juce::Array<XBaseObject*>*, emptied first): the
    // driver editor, the script editor, then one panel editor per panel page,
    // each appended when the factory made it. Always true.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    // first = parent view, second = the child (XBaseObject*): a panel editor for one of the
    // Lua panel pages; anything else is logged and gives none.
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // A new Lua panel page named "Page 1", added; none (logged) when the
    // factory makes none.
    XBaseObject* XcreateDefaultChild() override;

    // --- component part ----------------------------------------------------------------
    // Reads a LIBRARY element: the first DEFINITION (inside DRIVER_DEF) that
    // loads, then the first LUA_INTERFACE_DEF that loads; clears every
    // modified flag on success.
    bool XloadXML (const juce::XmlElement& element) override;
    // The DRIVER_DEF and LUA_INTERFACE_DEF elements.
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // The named container's rows, then row 203, the panel summary (read-only).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;

    // --- the driver file ---------------------------------------------------------------
    // Refreshes SIGN and M_DATE, binds the pages' controls to the driver id
    // and writes the file; clears every modified flag on success.
    bool XsaveDriverXML (const juce::File& target);
    bool XloadDriverXML (const juce::String& path);
    // What the save writes into its temporary file, with the same refreshes
    // and failure lines: header, LIBRARY, the element, end tag and footer.
    bool XwriteDriverFile (juce::OutputStream& out);

    // --- the definition's fields: setters store and mark modified only on a change ----------
    void XsetDriverText (const juce::String& script);
    void XsetDriverInfoText (const juce::String& name);
    void XsetDriverNoteText (const juce::String& description);
    void XsetDriverCategory1 (const juce::String& text);
    void XsetDriverCategory2 (const juce::String& text);
    void XsetDriverManufacturer (const juce::String& text);
    void XsetDriverVersion (const juce::String& text);
    void XsetDriverAuthor (const juce::String& text);
    void XsetNumberOfInputs (juce::uint16 count);
    void XsetNumberOfOutputs (juce::uint16 count);
    // The network counts also set the definition's network-ports (Dante)
    // flag: on while either count is not 0.
    void XsetNumberOfNetworkInputs (juce::uint16 count);
    void XsetNumberOfNetworkOutputs (juce::uint16 count);
    // The definition id and the control protocol id that names the driver.
    void XsetDriverID (int id);

    const juce::String& XgetDriverText() const { return xdefinition.XgetScript(); }
    const juce::String& XgetDriverInfoText() const { return xdefinition.XgetName(); }
    const juce::String& XgetDriverNoteText() const { return xdefinition.XgetDescription(); }
    const juce::String& XgetDriverCategory1() const { return xdefinition.XgetCategory1(); }
    const juce::String& XgetDriverCategory2() const { return xdefinition.XgetCategory2(); }
    const juce::String& XgetDriverManufacturer() const { return xdefinition.XgetManufacturer(); }
    const juce::String& XgetDriverVersion() const { return xdefinition.XgetVersion(); }
    const juce::String& XgetDriverAuthor() const { return xdefinition.XgetAuthor(); }
    const juce::String& XgetDriverModificationDate() const { return xdefinition.XgetModificationDate(); }
    juce::uint16 XgetNumberOfInputs() const { return xdefinition.XgetNumInputs(); }
    juce::uint16 XgetNumberOfOutputs() const { return xdefinition.XgetNumOutputs(); }
    juce::uint16 XgetNumberOfNetworkInputs() const { return xdefinition.XgetNumNetworkInputs(); }
    juce::uint16 XgetNumberOfNetworkOutputs() const { return xdefinition.XgetNumNetworkOutputs(); }
    bool XhasNetworkPorts() const { return xdefinition.XisDante(); }
    int XgetDriverID() const { return xdefinition.XgetID(); }

    // --- driver parameters ---------------------------------------------------------------
    int XgetNumDriverParameters() const { return xdefinition.XgetNumDeviceParams(); }
    // None when the index is out of range.
    XGenericParamDefinition* XgetDriverParameter (int index) const { return xdefinition.XgetDeviceParam (index); }
    // Appends "New Parameter" (text, "Default") with id = its index, which is
    // given back; marks the container modified.
    XGenericParamDefinition* XaddDriverParameter (int& index);

    // --- the definition and the panel summary --------------------------------------------
    XLuaDeviceDriverDefinition& XgetDriverDefinition() { return xdefinition; }
    const XLuaDeviceDriverDefinition& XgetDriverDefinition() const { return xdefinition; }
    // The text the panel code rebuilds from the pages (one line per item).
    void XsetPanelSummary (const juce::String& text) { xpanelSummary = text; }
    const juce::String& XgetPanelSummary() const { return xpanelSummary; }

private:
    // Stores the value through the setter and marks modified when it differs.
    template <class T, class Getter, class Setter>
    void xsetField (const T& value, Getter get, Setter set);
    void xupdateNetworkPorts();

    XLuaDeviceDriverDefinition xdefinition;
    juce::String xpanelSummary;
};
