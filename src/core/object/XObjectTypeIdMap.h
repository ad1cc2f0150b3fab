#pragma once
#include "core/Juce.h"
#include <cstdint>
#include <vector>

// The object factory's map from object type ids to classes.
//
// Every class that the factory can make has a class key, named exactly like
// the class. The map itself is one data table (XObjectTypeIdMap.cpp): each row
// gives ids and id ranges, the class key, the view type id written into the
// new object, whether the class's constructor takes the creator argument, and
// the registries a new container gets. Rows may also mark ids that are known
// but make no object, and ids that are refused.
//
// The classes themselves belong to the subsystems that build them; each
// registers its constructor with XObjectFactory under its class key.

#define XOBJECT_CLASS_KEYS(X) \
    /* DSP modules and physical IO cards */ \
    X (XDSPCompilableComponent) \
    X (XDSPAudioIOModuleComponent) \
    X (XDSPNetworkIOModuleComponent) \
    X (XDSPLogicIOModuleComponent) \
    X (XDSPControlIOModuleComponent) \
    X (XAWDSPModuleComponent) \
    X (XDSPFeedbackModuleComponent) \
    X (XDSPRelayPhysicalOutputCardComponent) \
    X (XDSPSerialPhysicalIOCardComponent) \
    X (XDSPNetworkControlPhysicalIOCardComponent) \
    X (XDSPNetworkLogicPhysicalIOCardComponent) \
    X (XDSPAudioPhysicalIOCardComponent) \
    X (XDSPActionTriggerCompilableComponent) \
    X (XDSPTriggerActionIOCardComponent) \
    X (XDSPControlPhysicalIOCardComponent) \
    X (XDSPLogicPhysicalIOCardComponent) \
    X (XDSPNetworkPhysicalIOCardComponent) \
    /* system components and drawing items */ \
    X (XSystemComponent) \
    X (XDrawingLabelComponent) \
    X (XDrawingRectangleComponent) \
    X (XDrawingImageComponent) \
    X (XDrawingLineComponent) \
    X (XDrawingEllipseComponent) \
    /* project lists and their entries */ \
    X (XProjectPresetContainer) \
    X (XProjectPreset) \
    X (XProjectScheduleContainer) \
    X (XProjectScheduleComponent) \
    X (XProjectThirdPartyControlContainer) \
    X (XProjectThirdPartyControlComponent) \
    /* IO points and links */ \
    X (XIO) \
    X (XCompilableIO) \
    X (XSystemIO) \
    X (XLink) \
    X (XCompilableLink) \
    X (XSystemLink) \
    X (XLocalAudioIO) \
    X (XLocalLogicIO) \
    X (XSystemNetworkAudioIO) \
    X (XSystemNetworkLogicIO) \
    X (XSystemAudioIO) \
    X (XSystemLogicIO) \
    X (XLocalControlIO) \
    X (XSystemNetworkControlIO) \
    X (XSystemControlIO) \
    X (XSystemEthernetIO) \
    X (XSystemRS232IO) \
    X (XSystemRS485IO) \
    X (XSystemPotIO) \
    X (XSystemDanteConnectionDetailIO) \
    X (XDSPPhysicalAudioIO) \
    X (XDSPPhysicalLogicIO) \
    X (XDSPPhysicalControlIO) \
    X (XCtlLogicIO) \
    X (XCtlNumericIO) \
    X (XCtlByteStreamIO) \
    X (XSystemUSBIO) \
    X (XLocalAudioLink) \
    X (XLocalLogicLink) \
    X (XSystemNetworkAudioLink) \
    X (XSystemNetworkLogicLink) \
    X (XSystemAudioLink) \
    X (XSystemLogicLink) \
    X (XLocalControlLink) \
    X (XSystemNetworkControlLink) \
    X (XSystemControlLink) \
    X (XSystemEthernetLink) \
    X (XSystemRS232Link) \
    X (XSystemRS485Link) \
    X (XSystemPotLink) \
    X (XSystemDanteConnectionDetailLink) \
    X (XCtlLogicLink) \
    X (XCtlNumericLink) \
    X (XCtlByteStreamLink) \
    X (XSystemUSBLink) \
    /* control-panel controls and drawing items */ \
    X (XControlDialComponent) \
    X (XControlMeterComponent) \
    X (XControlButtonComponent) \
    X (XControlLedComponent) \
    X (XControlGraphComponent) \
    X (XControlPresetButtonComponent) \
    X (XControlPresetUpdateComponent) \
    X (XDrawingPageButtonComponent) \
    X (XDrawingPageLogoutButtonComponent) \
    X (XDrawingPanelLogoutButtonComponent) \
    X (XDrawingWebBrowserComponent) \
    X (XControlMiniButtonComponent) \
    X (XControlMiniDialComponent) \
    X (XControlKelpoControlComponent) \
    X (XControlCANButtonComponent) \
    X (XControlCANDialComponent) \
    X (XControlTextBoxComponent) \
    X (XControlCTLTextBoxComponent) \
    X (XControlCTLTextEditorComponent) \
    /* containers */ \
    X (XProjectContainer) \
    X (XControlPanelPCContainer) \
    X (XControlPanelMiniContainer) \
    X (XSchematicContainer) \
    X (XControlPanelTouchContainer) \
    X (XProjectWebServerContainer) \
    X (XControlPanelWebContainer) \
    X (XDorvanControlPanelContainer) \
    X (XExpandableControlPanelContainer) \
    X (XControlSchematicContainer) \
    X (KelpoPanelContainer) \
    X (XControlPanelCANContainer) \
    X (XCANControllerContainer) \
    X (XLuaDriverContainer) \
    X (XControlPanelLuaContainer) \
    /* editors */ \
    X (XControlDisplay) \
    X (XProjectEditor) \
    X (XSchematicEditor) \
    X (XControlPanelEditor) \
    X (XMiniControlPanelEditor) \
    X (XSM3rdPartyControlEditor) \
    X (XSchedulerEditor) \
    X (XControlSchematicEditor) \
    X (KelpoControlPanelEditor) \
    X (XLuaDriverScriptEditor) \
    X (XLuaDriverEditor) \
    X (XProcessorControlPanelEditorOstra) \
    /* records that travel with a model object */ \
    X (XModulePreset) \
    X (XDSP3rdPartyControlList) \
    X (XComponentEditingAttributes) \
    X (XContainerEditingAttributes) \
    X (XDSPComponentEditingAttributes) \
    /* IO cards */ \
    X (XDeviceIOCard) \
    /* project devices */ \
    X (XHalvorinDSPDevice) \
    X (XHalvorinPCDevice) \
    X (XHalvorinTouchDevice) \
    X (XHalvorinMiniDevice) \
    X (XHalvorinSMDevice) \
    X (XKanduConsoleDevice) \
    X (XDorvanDSPDevice) \
    X (XDorvanControlDevice) \
    X (XDorvanDraskIODevice) \
    X (XKelpoDevice) \
    X (XDraskTemraDevice) \
    X (XCorvindaleDSPDevice) \
    X (XGenericDevice) \
    X (X3rdPartyDevice) \
    X (XDanteDevice) \
    X (XDanteConnectionDetailDevice) \
    X (XDanteLuaDevice) \
    /* control-logic modules */ \
    X (XCTLLogicIOModuleComponent) \
    X (XCTLNumericIOModuleComponent) \
    X (XCTLBinaryIOModuleComponent) \
    X (XCTLLFB____CComponent) \
    X (XCTLNFB____CComponent) \
    X (XCTLBFB____CComponent) \
    X (XCTLBTCPIN_CComponent) \
    X (XCTLBUDPIN_CComponent) \
    X (XCTLBTCPOUTCComponent) \
    X (XCTLBUDPOUTCComponent) \
    X (XCTLBUDPIO_CComponent) \
    X (XCTLAND____CComponent) \
    X (XCTLOR_____CComponent) \
    X (XCTLNOT____CComponent) \
    X (XCTLXOR____CComponent) \
    X (XCTLLDELAY_CComponent) \
    X (XCTLLTIMER_CComponent) \
    X (XCTLLTRIG__CComponent) \
    X (XCTLLFLICK_CComponent) \
    X (XCTLLFLIPF_CComponent) \
    X (XCTLNCONST_CComponent) \
    X (XCTLNRCONV_CComponent) \
    X (XCTLNIF____CComponent) \
    X (XCTLNDELAY_CComponent) \
    X (XCTLNADD___CComponent) \
    X (XCTLNSUB___CComponent) \
    X (XCTLNMULT__CComponent) \
    X (XCTLNDIV___CComponent) \
    X (XCTLNINC___CComponent) \
    X (XCTLNBUFFERCComponent) \
    X (XCTLNINSEL_CComponent) \
    X (XCTLNOUTSELCComponent) \
    X (XCTLNQUEUE_CComponent) \
    X (XCTLBCONST_CComponent) \
    X (XCTLBEXTRA_CComponent) \
    X (XCTLBCOMB__CComponent) \
    X (XCTLBIF____CComponent) \
    X (XCTLBDELAY_CComponent) \
    X (XCTLBBUFFERCComponent) \
    X (XCTLBINSEL_CComponent) \
    X (XCTLBOUTSELCComponent) \
    X (XCTLBEXVAR_CComponent) \
    X (XCTLBQUEUE_CComponent) \
    X (XCTLLTON___CComponent) \
    X (XCTLLTOB___CComponent) \
    X (XCTLNTOL___CComponent) \
    X (XCTLNTOB___CComponent) \
    X (XCTLNTOBS__CComponent) \
    X (XCTLBTOL___CComponent) \
    X (XCTLBTON___CComponent) \
    X (XCTLBSTON__CComponent) \
    X (XCTLLSTORE_CComponent) \
    X (XCTLNSTORE_CComponent) \
    X (XCTLBSTORE_CComponent) \
    X (XCTLUIBTN__CComponent) \
    X (XCTLUISLID_CComponent) \
    X (XCTLUIMBTN_CComponent) \
    X (XCTLUIRBTN_CComponent) \
    X (XCTLULUA___CComponent) \
    /* device proxies */ \
    X (XDeviceProxy) \
    X (XHalvorinDeviceProxy) \
    X (XHalvorinDSPDeviceProxy) \
    X (XHalvorinMiniDeviceProxy) \
    X (XHalvorinTouchDeviceProxy) \
    X (XHalvorinPCDeviceProxy) \
    X (XDanteDeviceProxy) \
    X (XDorvanDSPDeviceProxy) \
    X (XHalvorinSMDeviceProxy) \
    X (XDorvanControlDeviceProxy) \
    X (XKovraDeviceProxy) \
    X (XVistapDeviceProxy) \
    X (XKelpoDeviceProxy) \
    X (XDorvanDraskIODeviceProxy) \
    X (XDorvanWanDeviceProxy) \
    X (XDraskTemraDeviceProxy) \
    X (XCorvindaleDSPDeviceProxy) \
    /* parameter proxies */ \
    X (XDSPBernowProxy) \
    X (XDSP3rdPartyProxy) \
    X (XDSPGenericProxy) \
    X (XDSPCorvindaleProxy) \
    /* physical devices */ \
    X (XPhysicalDevice) \
    X (XHalvorinPhysicalDevice) \
    X (XHalvorinDSPPhysicalDevice) \
    X (XHalvorinMiniPhysicalDevice) \
    X (XHalvorinTouchPhysicalDevice) \
    X (XHalvorinPCPhysicalDevice) \
    X (XHalvorinSMPhysicalDevice) \
    X (XDantePhysicalDevice) \
    X (XDorvanDSPPhysicalDevice) \
    X (XDorvanControlPhysicalDevice) \
    X (XKovraPhysicalDevice) \
    X (XVistapPhysicalDevice) \
    X (XKelpoPhysicalDevice) \
    X (XDorvanDraskIOPhysicalDevice) \
    X (XDraskTemraPhysicalDevice) \
    X (XCorvindaleDSPPhysicalDevice) \
    /* device tiles of the project and network views */ \
    X (XDeviceGUIComponent) \
    X (XHalvorinDeviceGUIComponent) \
    X (XHalvorinDSPDeviceGUIComponent) \
    X (XHalvorinMiniDeviceGUIComponent) \
    X (XHalvorinTouchDeviceGUIComponent) \
    X (XHalvorinPCDeviceGUIComponent) \
    X (XHalvorinSMDeviceGUIComponent) \
    X (XDanteDeviceGUIComponent) \
    X (XDorvanDSPDeviceGUIComponent) \
    X (XDorvanControlDeviceGUIComponent) \
    X (X3rdPartyDeviceGUIComponent) \
    X (XKovraDeviceGUIComponent) \
    X (XGenericDeviceGUIComponent) \
    X (XKelpoDeviceGUIComponent) \
    X (XCorvindaleDSPDeviceGUIComponent) \
    X (XNVDeviceGUIComponent) \
    X (XNVHalvorinDeviceGUIComponent) \
    X (XNVHalvorinDSPDeviceGUIComponent) \
    X (XNVHalvorinMiniDeviceGUIComponent) \
    X (XNVHalvorinTouchDeviceGUIComponent) \
    X (XNVHalvorinPCDeviceGUIComponent) \
    X (XNVHalvorinSMDeviceGUIComponent) \
    X (XNVDanteDeviceGUIComponent) \
    X (XNVDorvanDSPDeviceGUIComponent) \
    X (XNVDorvanControlDeviceGUIComponent) \
    X (XNVKovraDeviceGUIComponent) \
    X (XNVKelpoDeviceGUIComponent) \
    X (XNVDorvanDraskIODeviceGUIComponent) \
    X (XNVCorvindaleDSPDeviceGUIComponent) \
    /* Dante views */ \
    X (XDVDanteOverviewGUIComponent) \
    X (XDVDanteDetailGUIComponent) \
    X (XDVDanteHorTransmitterGUIComponent) \
    X (XDVDanteVerReceiverGUIComponent) \
    /* module, IO point and link views */ \
    X (XGUIDSPModuleComponent) \
    X (XGUIDSPIOModuleComponent) \
    X (XGUIDSPPhysicalIOCardComponent) \
    X (XGUICTLModuleComponent) \
    X (XGUICTLIOModuleComponent) \
    X (XGUICTLFeedbackModuleComponent) \
    X (XGUIDSPFeedbackModuleComponent) \
    X (XGUIAWDSPModuleComponent) \
    X (XGUIIO) \
    X (XGUIDSPIO) \
    X (XGUIDSPLocalAudioIO) \
    X (XGUIDSPLocalLogicIO) \
    X (XGUIDSPLocalControlIO) \
    X (XGUICTLIO) \
    X (XGUICTLLogicIO) \
    X (XGUICTLNumericIO) \
    X (XGUICTLByteStreamIO) \
    X (XGUILink) \
    X (XGUIDSPLink) \
    X (XGUIDSPLocalAudioLink) \
    X (XGUIDSPLocalLogicLink) \
    X (XGUIDSPLocalControlLink) \
    X (XGUICTLLink) \
    X (XGUICTLLogicLink) \
    X (XGUICTLNumericLink) \
    X (XGUICTLByteStreamLink) \
    /* views of the network-view wiring */ \
    X (XGUISystemComponent) \
    X (XGUISystemIO) \
    X (XGUISystemAudioIO) \
    X (XGUISystemLogicIO) \
    X (XGUISystemControlIO) \
    X (XGUISystemNetworkAudioIO) \
    X (XGUISystemNetworkLogicIO) \
    X (XGUISystemNetworkControlIO) \
    X (XGUISystemRS232IO) \
    X (XGUISystemRS485IO) \
    X (XGUISystemPotIO) \
    X (XGUISystemEthernetIO) \
    X (XGUISystemDanteConnectionDetailIO) \
    X (XGUIDSPPhysicalAudioIO) \
    X (XGUIDSPPhysicalLogicIO) \
    X (XGUIDSPPhysicalControlIO) \
    X (XGUISystemUSBIO) \
    X (XGUISystemLink) \
    X (XGUISystemNetworkLink) \
    X (XGUISystemDanteConnectionDetailLink) \
    /* views of control-panel controls and drawing items */ \
    X (XGUIControlDialComponent) \
    X (XGUIControlMeterComponent) \
    X (XGUIControlButtonComponent) \
    X (XGUIDrawingLabelComponent) \
    X (XGUIDrawingImageComponent) \
    X (XGUIControlLedComponent) \
    X (XGUIDrawingPageButtonComponent) \
    X (XGUIControlPresetButtonComponent) \
    X (XGUIControlGraphComponent) \
    X (XGUIControlPresetUpdateComponent) \
    X (XGUIDrawingRectangleComponent) \
    X (XGUIControlMiniButtonComponent) \
    X (XGUIControlMiniDialComponent) \
    X (XGUIDrawingLineComponent) \
    X (XGUIDrawingEllipseComponent) \
    X (XGUIDrawingWebBrowserComponent) \
    X (XGUIControlTextBoxComponent) \
    X (XGUIControlCTLTextBoxComponent) \
    X (XGUIControlKelpoComponent) \
    X (XGUIControlCANButtonComponent) \
    X (XGUIControlCANDialComponent) \
    X (XGUIControlCTLTextEditorComponent) \
    X (XGUIDrawingPageLogoutButtonComponent) \
    X (XGUIDrawingPanelLogoutButtonComponent)

// One key per class the factory can make, named like the class.
enum class XClassKey : std::uint16_t
{
#define XOBJECT_CLASS_KEY_ENUMERATOR(name) name,
    XOBJECT_CLASS_KEYS (XOBJECT_CLASS_KEY_ENUMERATOR)
#undef XOBJECT_CLASS_KEY_ENUMERATOR
};

// What a row of the map says about its ids.
enum class XObjectIdKind : std::uint8_t
{
    XOBJECT,        // the row's class is made
    XNO_OBJECT,     // known, makes nothing ("Not Yet Implemented")
    XREFUSED        // the DSP processor type ids: refused with a line of their own
};

// What the class's constructor is given.
enum class XCreatorUse : std::uint8_t
{
    XNONE,                   // nothing; a creator passed by the caller is ignored
    XCREATOR,                // the creator
    XCREATOR_AND_TWO_ZEROS   // the creator and two further arguments, both zero
};

// One id or one inclusive range of ids of the map.
struct XObjectTypeIdRow
{
    int firstId = 0;
    int lastId = 0;
    XObjectIdKind kind = XObjectIdKind::XOBJECT;
    XClassKey classKey {};      // meaningful for XOBJECT rows only
    int viewTypeId = 9999999;   // 9999999: the class has no view of its own
    XCreatorUse creatorUse = XCreatorUse::XNONE;
    bool nameRegistry = false;  // a new container gets a fresh name registry
    bool idAllocator = false;   // a new container gets a fresh 16-bit id allocator
};

struct XObjectTypeIdMap
{
    XObjectTypeIdMap() = delete;

    // Number of class keys.
    static int XgetClassKeyCount();
    // The class name of a key ("XProjectContainer"); empty for a key out of range.
    static juce::String XgetClassKeyName (XClassKey key);
    // The key of a class name, or false when no class of that name is mapped.
    static bool XfindClassKey (const juce::String& name, XClassKey& key);

    // Every row of the map, ordered by first id; ranges do not overlap.
    static const std::vector<XObjectTypeIdRow>& XgetRows();
    // The row that holds the id, or null when the id is unknown.
    static const XObjectTypeIdRow* XfindRow (int objectId);

    // Faults of the written table (malformed id lists, reversed or overlapping
    // ranges), one text each; empty for a sound table.
    static juce::StringArray XcheckTable();
};
