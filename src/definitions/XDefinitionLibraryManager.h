#pragma once
#include "core/Juce.h"
#include "core/constants/XStartupObjects.h"
#include "definitions/XAWDSPModuleDefinition.h"
#include "definitions/XCTLDefinitionLibrary.h"
#include "definitions/XContainerDefinition.h"
#include "definitions/XControlDefinition.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDeviceModelDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XEditorDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XIODefinition.h"
#include "definitions/XLinkDefinition.h"
#include "definitions/XMiniPanelDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"
#include "definitions/XSystemComponentDefinition.h"
#include <array>

// The single owner of every definition library. Built by the start-up
// sequence (XStartupObjects, step definitionLibraries) before the application
// object and released after it; getInstance returns that object and nothing
// else makes one.
//
// It loads the 19 embedded libraries and the user's generic protocol file
// once at start-up, finds a definition by id or by name across the libraries
// in a fixed search order (the Lua driver library is never searched), and
// gives single libraries' id lists by library index.
//
//     if (auto* d = XDefinitionLibraryManager::getInstance()->XgetDefinition ("GENERIC_IO")) ...
//
// No lock: filled on the message thread before any reader thread exists.
class XDefinitionLibraryManager
{
public:
    // The library objects in member order (the order they are built, cleared
    // and destroyed in); not the library index of XgetDefinitionIDList.
    enum class Member
    {
        io = 0,
        link,
        deviceModel,
        processor,
        ioBoard,
        control,
        container,
        editor,
        miniPanel,
        awDSPModule,
        dspModule,
        ctlModule,
        systemComponent,
        halvorinDevice,
        dorvanDevice,          // the maker's main-family devices and the 3rd-party devices
        thirdPartyControl,
        genericControl,
        genericProtocol,
        luaDriver,
        numMembers
    };
    static constexpr int kNumMembers = (int) Member::numMembers;

    // The file of the user's custom generic protocols, in the data folder's
    // "ConfigXML" folder.
    static constexpr const char* kCustomGenericProtocolFile = "CustomGenericProtocolConf.xml";

    // The manager of the start-up sequence; null before the sequence is built.
    static XDefinitionLibraryManager* getInstance();

    // Loads the 19 embedded resources in order, then the user file; stops at
    // the first failure, keeping what was loaded and leaving the rest empty.
    // True when every step succeeded. The argument is not used.
    bool XloadDefinitionLibraries (void* unused = nullptr);

    // The first definition of that id (of that name) in the search order; a
    // miss logs a warning and gives null.
    XObjectDefinition* XgetDefinition (int id) const;
    XObjectDefinition* XgetDefinition (const juce::String& name) const;

    // The device model of that boot id, null when none; no log line.
    XDeviceModelDefinition* XgetDeviceModelDefinitionByBootID (juce::uint16 bootId) const;

    // The id list of the library of that index (0 to 17); empty for others.
    juce::Array<int> XgetDefinitionIDList (int libraryIndex) const;

    // Clears every library in member order, the Lua drivers last.
    void XclearDefinitionLibraries();

    // The generic protocol library's operations, for the protocol screens.
    juce::StringArray XgetGenericProtocolDescriptionList() const;
    bool XhasGenericProtocolName (const juce::String& name) const;
    bool XremoveGenericProtocolDefinition (int id);
    bool XreplaceGenericProtocolDefinition (int id, XObjectDefinition* definition);
    // Rewrites the user file from the custom protocols.
    bool XupdateCustomGenericProtocolXML() const;
    XGenericProtocolDefinitionLibrary& XgetGenericProtocolLibrary() { return genericProtocolLibrary; }

    // One library object, for the kinds' own operations and for tests.
    XObjectDefinitionLibrary& XgetLibrary (Member member);
    const XObjectDefinitionLibrary& XgetLibrary (Member member) const;

    // The resource names in load order, each with the member it fills.
    struct LoadStep
    {
        const char* resourceName;
        Member member;
    };
    static constexpr int kNumLoadSteps = 19;
    static const std::array<LoadStep, kNumLoadSteps>& XgetLoadSteps();

    // The search orders of the two lookups (18 libraries each).
    static const std::array<Member, 18>& XgetIDSearchOrder();
    static const std::array<Member, 18>& XgetNameSearchOrder();

private:
    friend struct XStartupObjects::HolderOf<XDefinitionLibraryManager>;
    XDefinitionLibraryManager();
    ~XDefinitionLibraryManager();

    // Libraries whose kind has no class of its own yet hold plain definitions.
    XIODefinitionLibrary ioLibrary;
    XLinkDefinitionLibrary linkLibrary;
    XDeviceModelDefinitionLibrary deviceModelLibrary;
    XDeviceProcessorDefinitionLibrary processorLibrary;
    XIOBoardDefinitionLibrary ioBoardLibrary;
    XControlDefinitionLibrary controlLibrary;
    XContainerDefinitionLibrary containerLibrary;
    XEditorDefinitionLibrary editorLibrary;
    XMiniPanelDefinitionLibrary miniPanelLibrary;
    XAWDSPDefinitionLibrary awDSPModuleLibrary;
    XDSPDefinitionLibrary dspModuleLibrary;
    XCTLDefinitionLibrary ctlModuleLibrary;
    XSystemComponentDefinitionLibrary systemComponentLibrary;
    XHalvorinDeviceDefinitionLibrary halvorinDeviceLibrary;
    XDorvanDeviceDefinitionLibrary dorvanDeviceLibrary;
    XControlDefinitionLibrary thirdPartyControlLibrary;
    XControlDefinitionLibrary genericControlLibrary;
    XGenericProtocolDefinitionLibrary genericProtocolLibrary;
    XDefinitionLibraryOf<XObjectDefinition> luaDriverLibrary { "XLuaDeviceDriverDefinitionLibrary" };

    // The members above, in member order.
    std::array<XObjectDefinitionLibrary*, kNumMembers> libraries;

    JUCE_DECLARE_NON_COPYABLE (XDefinitionLibraryManager)
};
