/*
 * Turns an object id into a description of what to build for it: which class, which view, what the
 * constructor is given and which registries it gets. The facts are written as a compact table
 * whose id lists are text, and the first request parses that text into flat rows, sorts them by
 * first id and checks them for mistakes. Lookups then search the sorted rows, after trying a short
 * per-thread list of recently found ones. The row list, the lookup and the problem report all read
 * the same built map, which stays unchanged afterwards, so row pointers can be kept. A second,
 * independent part converts class keys to their names and back by position in one generated name
 * list.
 */
#include "core/object/XObjectTypeIdMap.h"
#include <algorithm>

namespace
{
    // Stands in the view column for ids without a view. It lies above the highest id in the table
    // (5999999), so looking it up like an ordinary id finds no row and gives null.
    constexpr int none = 9999999;

    // Short names for the creator column. This one is the default of make(), so an entry that says
    // nothing about the creator describes a class built without it.
    constexpr XCreatorUse noArg = XCreatorUse::XNONE;
    constexpr XCreatorUse withCreator = XCreatorUse::XCREATOR;
    // Used by a single entry, whose class takes two zero arguments after the creator.
    constexpr XCreatorUse withCreatorAndTwoZeros = XCreatorUse::XCREATOR_AND_TWO_ZEROS;

    // One entry of the map as written here: a list of single ids and
    // inclusive ranges ("1-2, 5-36, 39"), and what each of them makes.
    struct XMapEntry
    {
        // Ids are separated by commas. A long list is split over several string literals that the
        // compiler joins, so each piece but the last must end with a comma: without it, "99-100"
        // followed by "103-105" would become "99-100103-105", which is malformed and yields no row
        // for either range.
        const char* ids;
        // Check this before the class key. The entries for ids without an object and for refused
        // ids carry a default key merely to fill the field, and that key says nothing about them.
        XObjectIdKind kind;
        // Several entries may share one key, because they can differ in the view or the
        // registries. For example XDSPCompilableComponent appears once with view 500000 and once
        // with view 500002.
        XClassKey classKey;
        // The id of the view, which is itself an id in this table. Id 290000 makes XLocalAudioLink
        // and names view 500202; the row of 500202 makes XGUIDSPLocalAudioLink, built with the
        // creator. View rows hold none here, so the chain ends after one step.
        int viewTypeId;
        // Must be the same in all entries of one class key. The factory compares a constructor
        // with the rows of its key and refuses one that differs, so two entries that disagree
        // could not both be satisfied by one constructor.
        XCreatorUse creatorUse;
        // The two registry flags belong to the ids, not to the class: XDorvanDSPDevice gets a name
        // registry for 701008 but not for 700700. Code that needs the flags therefore has to read
        // them from the row of the id and not derive them from the class key.
        bool nameRegistry;
        bool idAllocator;
    };

    // Keeps ordinary entries short by filling in the object kind and defaulting the last three
    // columns. Being constexpr, it lets the whole table be constant data that exists before any
    // static object runs its constructor, so the table can be read during start-up from other
    // source files.
    constexpr XMapEntry make (const char* ids, XClassKey key, int view, XCreatorUse use = noArg,
                              bool nameRegistry = false, bool idAllocator = false)
    {
        // The kind is fixed here, which is why the entries for ids without an object and for
        // refused ids are written out as plain braces with all seven values.
        return { ids, XObjectIdKind::XOBJECT, key, view, use, nameRegistry, idAllocator };
    }

    using K = XClassKey;

    // The whole map. Sections follow the model and document objects first,
    // then the online objects and the views.
    const XMapEntry entries[] = {
        // --- DSP modules and physical IO cards of a DSP schematic ------------------------
        make ("1-2, 5-36, 39, 41-42, 51, 53-60, 62, 65-66, 68, 70-71, 75-77, 79, 86-87, 89, 92-97, 99-100, "
              "103-105, 107-114, 120, 124-125, 144, 149-150, 157, 512-523, 525-535, 1001-1006, 65499-65504, "
              "65516, 65518-65519, 65528-65531",
              K::XDSPCompilableComponent, 500000),
        make ("137-138", K::XDSPCompilableComponent, 500002),
        make ("3-4, 116-117", K::XDSPAudioIOModuleComponent, 500001),
        make ("63-64", K::XDSPNetworkIOModuleComponent, 500001),
        make ("73-74, 118-119, 121", K::XDSPLogicIOModuleComponent, 500001),
        make ("122-123", K::XDSPControlIOModuleComponent, 500001),
        make ("2057, 2068, 2155", K::XAWDSPModuleComponent, 500008),
        make ("64000", K::XDSPFeedbackModuleComponent, 500007),
        make ("65505", K::XDSPRelayPhysicalOutputCardComponent, 500002),
        make ("65506-65507", K::XDSPSerialPhysicalIOCardComponent, 500002),
        make ("65508-65509", K::XDSPNetworkControlPhysicalIOCardComponent, 500002),
        make ("65510-65511", K::XDSPNetworkLogicPhysicalIOCardComponent, 500002),
        make ("65512-65515, 65526-65527", K::XDSPAudioPhysicalIOCardComponent, 500002),
        make ("65517", K::XDSPActionTriggerCompilableComponent, 500000),
        make ("65520", K::XDSPTriggerActionIOCardComponent, 500003),
        make ("65521", K::XDSPControlPhysicalIOCardComponent, 500002),
        make ("65522-65523", K::XDSPLogicPhysicalIOCardComponent, 500002),
        make ("65524-65525", K::XDSPNetworkPhysicalIOCardComponent, 500002),
        make ("65532-65534, 66000", K::XSystemComponent, 501000),

        // --- system components and drawing items of the network view --------------------
        make ("70000-70009, 70012-70014, 70018-70020, 75000-75014, 76000-76029, 77000-77004, 78000",
              K::XSystemComponent, 501000),
        make ("70010", K::XDrawingLabelComponent, 501304),
        make ("70011", K::XDrawingRectangleComponent, 501311),
        make ("70015", K::XDrawingImageComponent, 501305),
        make ("70016", K::XDrawingLineComponent, 501314),
        make ("70017", K::XDrawingEllipseComponent, 501315),

        // --- project lists and their entries ---------------------------------------------
        make ("78100", K::XProjectPresetContainer, none),
        make ("78101", K::XProjectPreset, none),
        make ("78102, 130017", K::XProjectScheduleContainer, none, noArg, true),
        make ("78103, 114001", K::XProjectScheduleComponent, none),
        make ("78104, 130016", K::XProjectThirdPartyControlContainer, none, noArg, true),
        make ("78105, 114000", K::XProjectThirdPartyControlComponent, none),

        // --- generic IO points and links -------------------------------------------------
        make ("80000", K::XIO, 500100),
        make ("80001", K::XCompilableIO, 500101),
        make ("80002", K::XSystemIO, 501101),
        make ("80003", K::XCompilableIO, 500150),
        make ("90000", K::XLink, 500200),
        make ("90001", K::XCompilableLink, 500201),
        make ("90002", K::XSystemLink, 501201),
        make ("90003", K::XCompilableLink, 500250),

        // --- typed IO points --------------------------------------------------------------
        make ("280000", K::XLocalAudioIO, 500102),
        make ("280001", K::XLocalLogicIO, 500103),
        make ("280002", K::XSystemNetworkAudioIO, 501105),
        make ("280003", K::XSystemNetworkLogicIO, 501106),
        make ("280004", K::XSystemAudioIO, 501102),
        make ("280005", K::XSystemLogicIO, 501103),
        make ("280006", K::XLocalControlIO, 500104),
        make ("280007", K::XSystemNetworkControlIO, 501107),
        make ("280008", K::XSystemControlIO, 501104),
        make ("280009", K::XSystemEthernetIO, 501111),
        make ("280010", K::XSystemRS232IO, 501108),
        make ("280011", K::XSystemRS485IO, 501109),
        make ("280012", K::XSystemPotIO, 501110),
        make ("280013", K::XSystemDanteConnectionDetailIO, 501112),
        make ("280014", K::XDSPPhysicalAudioIO, 501113),
        make ("280015", K::XDSPPhysicalLogicIO, 501114),
        make ("280016", K::XDSPPhysicalControlIO, 501115),
        make ("280017", K::XCtlLogicIO, 500151),
        make ("280018", K::XCtlNumericIO, 500152),
        make ("280019", K::XCtlByteStreamIO, 500153),
        make ("280020", K::XSystemUSBIO, 501116),

        // --- typed links ------------------------------------------------------------------
        make ("290000", K::XLocalAudioLink, 500202),
        make ("290001", K::XLocalLogicLink, 500203),
        make ("290002", K::XSystemNetworkAudioLink, 501205),
        make ("290003", K::XSystemNetworkLogicLink, 501206),
        make ("290004", K::XSystemAudioLink, 501202),
        make ("290005", K::XSystemLogicLink, 501203),
        make ("290006", K::XLocalControlLink, 500204),
        make ("290007", K::XSystemNetworkControlLink, 501207),
        make ("290008", K::XSystemControlLink, 501204),
        make ("290009", K::XSystemEthernetLink, 501211),
        make ("290010", K::XSystemRS232Link, 501208),
        make ("290011", K::XSystemRS485Link, 501209),
        make ("290012", K::XSystemPotLink, 501210),
        make ("290013", K::XSystemDanteConnectionDetailLink, 501212),
        make ("290014", K::XCtlLogicLink, 500251),
        make ("290015", K::XCtlNumericLink, 500252),
        make ("290016", K::XCtlByteStreamLink, 500253),
        make ("290017", K::XSystemUSBLink, 501213),

        // --- control-panel controls and drawing items ------------------------------------
        make ("112000-112002, 112009, 112011, 112013-112014, 112021, 115001, 116001", K::XControlDialComponent, 501301),
        make ("112003-112004, 112007-112008, 113002, 115002, 116002", K::XControlMeterComponent, 501302),
        make ("112005, 112017-112020, 115000, 116000", K::XControlButtonComponent, 501303),
        make ("112006, 115003, 116003", K::XControlLedComponent, 501306),
        make ("112010", K::XControlGraphComponent, 501309),
        make ("112012", K::XControlPresetButtonComponent, 501308),
        make ("112015", K::XControlPresetUpdateComponent, 501310),
        make ("112016", K::XDrawingPageButtonComponent, 501307),
        make ("112022", K::XDrawingPageLogoutButtonComponent, 501323),
        make ("112023", K::XDrawingPanelLogoutButtonComponent, 501324),
        make ("112100", K::XDrawingLabelComponent, 501304),
        make ("112101", K::XDrawingImageComponent, 501305),
        make ("112102", K::XDrawingRectangleComponent, 501311),
        make ("112103", K::XDrawingLineComponent, 501314),
        make ("112104", K::XDrawingEllipseComponent, 501315),
        make ("112105", K::XDrawingWebBrowserComponent, 501316),
        make ("113000", K::XControlMiniButtonComponent, 501312),
        make ("113001", K::XControlMiniDialComponent, 501313),
        make ("113003", K::XControlKelpoControlComponent, 501319),
        make ("113004", K::XControlCANButtonComponent, 501320),
        make ("113005", K::XControlCANDialComponent, 501321),
        make ("116004", K::XControlTextBoxComponent, 501317),
        make ("116005", K::XControlCTLTextBoxComponent, 501318),
        make ("116006", K::XControlCTLTextEditorComponent, 501322),

        // --- containers (130016 and 130017 are with the project lists above) --------------
        make ("130001", K::XProjectContainer, none, noArg, true, true),
        make ("130003, 130007, 130010, 130019", K::XControlPanelPCContainer, none),
        make ("130004, 130008, 210000-210005", K::XControlPanelMiniContainer, none),
        make ("130005", K::XSchematicContainer, none, noArg, true, true),
        make ("130009, 130013", K::XControlPanelTouchContainer, none),
        make ("130014", K::XProjectWebServerContainer, none, noArg, true),
        make ("130015", K::XControlPanelWebContainer, none),
        make ("130020", K::XDorvanControlPanelContainer, none),
        make ("130021", K::XExpandableControlPanelContainer, none),
        make ("130022", K::XControlSchematicContainer, none),
        make ("130023", K::KelpoPanelContainer, none),
        make ("130024", K::XControlPanelCANContainer, none),
        make ("130025", K::XCANControllerContainer, none),
        make ("130026", K::XLuaDriverContainer, none),
        make ("130027", K::XControlPanelLuaContainer, none),

        // --- editors: built with the object to edit ---------------------------------------
        make ("215000", K::XControlDisplay, none, withCreator),
        make ("220000", K::XProjectEditor, none, withCreator),
        make ("220001", K::XSchematicEditor, none, withCreator),
        make ("220002-220004, 220006-220013", K::XControlPanelEditor, none, withCreator),
        make ("220005, 220019", K::XMiniControlPanelEditor, none, withCreator),
        make ("220014", K::XSM3rdPartyControlEditor, none, withCreator),
        make ("220015", K::XSchedulerEditor, none, withCreator),
        make ("220017", K::XControlSchematicEditor, none, withCreator),
        make ("220018", K::KelpoControlPanelEditor, none, withCreator),
        make ("220020", K::XLuaDriverScriptEditor, none, withCreator),
        make ("220021", K::XLuaDriverEditor, none, withCreator),
        make ("220100, 701200-701203, 702200-702201, 702210", K::XProcessorControlPanelEditorOstra, none,
              withCreatorAndTwoZeros),

        // --- records that travel with a model object --------------------------------------
        make ("230000", K::XModulePreset, none),
        make ("230003", K::XDSP3rdPartyControlList, none),
        make ("231000", K::XComponentEditingAttributes, none),
        make ("231001", K::XContainerEditingAttributes, none),
        make ("231002", K::XDSPComponentEditingAttributes, none),

        // --- IO cards of card-based devices: built with the card's definition -------------
        make ("600000-600034, 600100-600142, 601000-601097", K::XDeviceIOCard, none, withCreator),

        // --- project devices: built with the physical device to map to --------------------
        make ("700000-700039, 700050-700056, 700071-700081, 700150-700163, 700202-700209, 700250-700264, "
              "700270-700271, 700300, 700352-700360, 700367-700381, 700402-700407, 700453-700479, 700481, "
              "700500, 700550, 700610-700630, 701204",
              K::XHalvorinDSPDevice, 400002, withCreator),
        make ("700100-700103, 700170-700171, 700200-700201, 700301-700302, 700350-700351, 700400-700401, "
              "700450-700451, 700600-700601, 701000",
              K::XHalvorinPCDevice, 400005, withCreator, true),
        make ("130012, 700104, 700172, 700211, 700303, 700361, 700409, 700452, 700642",
              K::XHalvorinTouchDevice, 400004, withCreator, true),
        make ("700110-700114, 700173-700177, 700210, 700362-700366, 700408, 700480, 700640-700641",
              K::XHalvorinMiniDevice, 400003, withCreator),
        make ("700070, 700164", K::XHalvorinSMDevice, 400006, withCreator),
        make ("200000-200238", K::XKanduConsoleDevice, 400001, withCreator, true),
        make ("700700, 701001, 702100-702103, 702105", K::XDorvanDSPDevice, 400008, withCreator),
        make ("701008-701011, 701016-701020, 701022, 701024, 701027, 701033-701035",
              K::XDorvanDSPDevice, 400008, withCreator, true),
        make ("700165-700166, 701003, 701012-701015, 701029, 701031-701032, 702220-702222",
              K::XDorvanControlDevice, 400009, withCreator, true),
        make ("701023, 701025, 701028, 701030", K::XDorvanDraskIODevice, 400014, withCreator, true),
        make ("701021", K::XKelpoDevice, 400013, withCreator, true),
        make ("701026", K::XDraskTemraDevice, 400013, withCreator, true),
        make ("701500-701501", K::XCorvindaleDSPDevice, 400015, withCreator),
        make ("701004, 701006-701007, 701036", K::XGenericDevice, 400012, withCreator),
        make ("701005", K::X3rdPartyDevice, 400010, withCreator),
        make ("700057-700059, 701002, 900001-900006, 950000-1999999", K::XDanteDevice, 400007, withCreator),
        make ("702000", K::XDanteConnectionDetailDevice, 420001, withCreator),
        make ("4000000-5999999", K::XDanteLuaDevice, 400007, withCreator),

        // --- control-logic modules --------------------------------------------------------
        make ("800000", K::XCTLLogicIOModuleComponent, 500005),
        make ("800001", K::XCTLNumericIOModuleComponent, 500005),
        make ("800006", K::XCTLBinaryIOModuleComponent, 500005),
        make ("800600", K::XCTLLFB____CComponent, 500006),
        make ("800601", K::XCTLNFB____CComponent, 500006),
        make ("800602", K::XCTLBFB____CComponent, 500006),
        // network IO
        make ("800002", K::XCTLBTCPIN_CComponent, 500004),
        make ("800003", K::XCTLBUDPIN_CComponent, 500004),
        make ("800004", K::XCTLBTCPOUTCComponent, 500004),
        make ("800005", K::XCTLBUDPOUTCComponent, 500004),
        make ("800007", K::XCTLBUDPIO_CComponent, 500004),
        // logic
        make ("800100", K::XCTLAND____CComponent, 500004),
        make ("800101", K::XCTLOR_____CComponent, 500004),
        make ("800102", K::XCTLNOT____CComponent, 500004),
        make ("800103", K::XCTLXOR____CComponent, 500004),
        make ("800104", K::XCTLLDELAY_CComponent, 500004),
        make ("800105", K::XCTLLTIMER_CComponent, 500004),
        make ("800106", K::XCTLLTRIG__CComponent, 500004),
        make ("800107", K::XCTLLFLICK_CComponent, 500004),
        make ("800108", K::XCTLLFLIPF_CComponent, 500004),
        // numeric
        make ("800300", K::XCTLNCONST_CComponent, 500004),
        make ("800301", K::XCTLNRCONV_CComponent, 500004),
        make ("800302", K::XCTLNIF____CComponent, 500004),
        make ("800303", K::XCTLNDELAY_CComponent, 500004),
        make ("800304", K::XCTLNADD___CComponent, 500004),
        make ("800305", K::XCTLNSUB___CComponent, 500004),
        make ("800306", K::XCTLNMULT__CComponent, 500004),
        make ("800307", K::XCTLNDIV___CComponent, 500004),
        make ("800309", K::XCTLNINC___CComponent, 500004),
        make ("800311", K::XCTLNBUFFERCComponent, 500004),
        make ("800312", K::XCTLNINSEL_CComponent, 500004),
        make ("800313", K::XCTLNOUTSELCComponent, 500004),
        make ("800314", K::XCTLNQUEUE_CComponent, 500004),
        // byte stream
        make ("800400", K::XCTLBCONST_CComponent, 500004),
        make ("800401", K::XCTLBEXTRA_CComponent, 500004),
        make ("800402", K::XCTLBCOMB__CComponent, 500004),
        make ("800403", K::XCTLBIF____CComponent, 500004),
        make ("800404", K::XCTLBDELAY_CComponent, 500004),
        make ("800405", K::XCTLBBUFFERCComponent, 500004),
        make ("800406", K::XCTLBINSEL_CComponent, 500004),
        make ("800407", K::XCTLBOUTSELCComponent, 500004),
        make ("800408", K::XCTLBEXVAR_CComponent, 500004),
        make ("800409", K::XCTLBQUEUE_CComponent, 500004),
        // converters
        make ("800501", K::XCTLLTON___CComponent, 500004),
        make ("800502", K::XCTLLTOB___CComponent, 500004),
        make ("800503", K::XCTLNTOL___CComponent, 500004),
        make ("800504", K::XCTLNTOB___CComponent, 500004),
        make ("800505", K::XCTLNTOBS__CComponent, 500004),
        make ("800506", K::XCTLBTOL___CComponent, 500004),
        make ("800507", K::XCTLBTON___CComponent, 500004),
        make ("800508", K::XCTLBSTON__CComponent, 500004),
        // store
        make ("800603", K::XCTLLSTORE_CComponent, 500004),
        make ("800604", K::XCTLNSTORE_CComponent, 500004),
        make ("800605", K::XCTLBSTORE_CComponent, 500004),
        // user interface
        make ("800700", K::XCTLUIBTN__CComponent, 500004),
        make ("800701", K::XCTLUISLID_CComponent, 500004),
        make ("800702", K::XCTLUIMBTN_CComponent, 500004),
        make ("800703", K::XCTLUIRBTN_CComponent, 500004),
        // script
        make ("800800", K::XCTLULUA___CComponent, 500004),

        // --- ids without an object, and the refused DSP processor types -------------------
        { "0, 120000, 130000, 130002, 130006, 130011, 130018, 220016, 230001-230002, 240000-240040, "
          "243000-243020, 245000-245001, 245010, 310000, 2000000-3999999",
          XObjectIdKind::XNO_OBJECT, K {}, none, noArg, false, false },
        { "610000-610017", XObjectIdKind::XREFUSED, K {}, none, noArg, false, false },

        // --- device proxies: built with the identity record of the discovered device ------
        make ("300000", K::XDeviceProxy, none, withCreator),
        make ("300001", K::XHalvorinDeviceProxy, none, withCreator),
        make ("300002", K::XHalvorinDSPDeviceProxy, none, withCreator),
        make ("300003", K::XHalvorinMiniDeviceProxy, none, withCreator),
        make ("300004", K::XHalvorinTouchDeviceProxy, none, withCreator),
        make ("300005", K::XHalvorinPCDeviceProxy, none, withCreator),
        make ("300006", K::XDanteDeviceProxy, none, withCreator),
        make ("300007", K::XDorvanDSPDeviceProxy, none, withCreator),
        make ("300008", K::XHalvorinSMDeviceProxy, none, withCreator),
        make ("300009", K::XDorvanControlDeviceProxy, none, withCreator),
        make ("300010", K::XKovraDeviceProxy, none, withCreator),
        make ("300011", K::XVistapDeviceProxy, none, withCreator),
        make ("300012", K::XKelpoDeviceProxy, none, withCreator),
        make ("300013", K::XDorvanDraskIODeviceProxy, none, withCreator),
        make ("300014", K::XDorvanWanDeviceProxy, none, withCreator),
        make ("300015", K::XDraskTemraDeviceProxy, none, withCreator),
        make ("300016", K::XCorvindaleDSPDeviceProxy, none, withCreator),

        // --- parameter proxies ------------------------------------------------------------
        make ("310001", K::XDSPBernowProxy, none),
        make ("310002", K::XDSP3rdPartyProxy, none),
        make ("310003", K::XDSPGenericProxy, none),
        make ("310004", K::XDSPCorvindaleProxy, none),

        // --- physical devices: built with the proxy of the discovered device --------------
        make ("320000", K::XPhysicalDevice, 400000, withCreator),
        make ("320001", K::XHalvorinPhysicalDevice, 400001, withCreator),
        make ("320002", K::XHalvorinDSPPhysicalDevice, 400002, withCreator),
        make ("320003", K::XHalvorinMiniPhysicalDevice, 400003, withCreator),
        make ("320004", K::XHalvorinTouchPhysicalDevice, 400004, withCreator),
        make ("320005", K::XHalvorinPCPhysicalDevice, 400005, withCreator),
        make ("320006", K::XHalvorinSMPhysicalDevice, 400005, withCreator),
        make ("320007", K::XDantePhysicalDevice, 400007, withCreator),
        make ("320008", K::XDorvanDSPPhysicalDevice, 400008, withCreator),
        make ("320009", K::XDorvanControlPhysicalDevice, 400009, withCreator),
        make ("320010", K::XKovraPhysicalDevice, 400011, withCreator),
        make ("320011", K::XVistapPhysicalDevice, 400009, withCreator),
        make ("320012", K::XKelpoPhysicalDevice, 400013, withCreator),
        make ("320013", K::XDorvanDraskIOPhysicalDevice, 400014, withCreator),
        make ("320014", K::XDraskTemraPhysicalDevice, 400013, withCreator),
        make ("320015", K::XCorvindaleDSPPhysicalDevice, 400015, withCreator),

        // --- views: built with the model object they show ---------------------------------
        // device tiles of the project and network views
        make ("400000", K::XDeviceGUIComponent, none, withCreator),
        make ("400001", K::XHalvorinDeviceGUIComponent, none, withCreator),
        make ("400002", K::XHalvorinDSPDeviceGUIComponent, none, withCreator),
        make ("400003", K::XHalvorinMiniDeviceGUIComponent, none, withCreator),
        make ("400004", K::XHalvorinTouchDeviceGUIComponent, none, withCreator),
        make ("400005", K::XHalvorinPCDeviceGUIComponent, none, withCreator),
        make ("400006", K::XHalvorinSMDeviceGUIComponent, none, withCreator),
        make ("400007", K::XDanteDeviceGUIComponent, none, withCreator),
        make ("400008, 400014", K::XDorvanDSPDeviceGUIComponent, none, withCreator),
        make ("400009", K::XDorvanControlDeviceGUIComponent, none, withCreator),
        make ("400010", K::X3rdPartyDeviceGUIComponent, none, withCreator),
        make ("400011", K::XKovraDeviceGUIComponent, none, withCreator),
        make ("400012", K::XGenericDeviceGUIComponent, none, withCreator),
        make ("400013", K::XKelpoDeviceGUIComponent, none, withCreator),
        make ("400015", K::XCorvindaleDSPDeviceGUIComponent, none, withCreator),
        make ("410000", K::XNVDeviceGUIComponent, none, withCreator),
        make ("410001", K::XNVHalvorinDeviceGUIComponent, none, withCreator),
        make ("410002", K::XNVHalvorinDSPDeviceGUIComponent, none, withCreator),
        make ("410003", K::XNVHalvorinMiniDeviceGUIComponent, none, withCreator),
        make ("410004", K::XNVHalvorinTouchDeviceGUIComponent, none, withCreator),
        make ("410005", K::XNVHalvorinPCDeviceGUIComponent, none, withCreator),
        make ("410006", K::XNVHalvorinSMDeviceGUIComponent, none, withCreator),
        make ("410007", K::XNVDanteDeviceGUIComponent, none, withCreator),
        make ("410008", K::XNVDorvanDSPDeviceGUIComponent, none, withCreator),
        make ("410009", K::XNVDorvanControlDeviceGUIComponent, none, withCreator),
        make ("410010", K::XNVKovraDeviceGUIComponent, none, withCreator),
        make ("410011", K::XNVKelpoDeviceGUIComponent, none, withCreator),
        make ("410012", K::XNVDorvanDraskIODeviceGUIComponent, none, withCreator),
        make ("410013", K::XNVCorvindaleDSPDeviceGUIComponent, none, withCreator),
        // Dante views
        make ("420000", K::XDVDanteOverviewGUIComponent, none, withCreator),
        make ("420001", K::XDVDanteDetailGUIComponent, none, withCreator),
        make ("420002", K::XDVDanteHorTransmitterGUIComponent, none, withCreator),
        make ("420003", K::XDVDanteVerReceiverGUIComponent, none, withCreator),
        // module, IO point and link views of the schematics
        make ("500000", K::XGUIDSPModuleComponent, none, withCreator),
        make ("500001", K::XGUIDSPIOModuleComponent, none, withCreator),
        make ("500002-500003", K::XGUIDSPPhysicalIOCardComponent, none, withCreator),
        make ("500004", K::XGUICTLModuleComponent, none, withCreator),
        make ("500005", K::XGUICTLIOModuleComponent, none, withCreator),
        make ("500006", K::XGUICTLFeedbackModuleComponent, none, withCreator),
        make ("500007", K::XGUIDSPFeedbackModuleComponent, none, withCreator),
        make ("500008", K::XGUIAWDSPModuleComponent, none, withCreator),
        make ("500100", K::XGUIIO, none, withCreator),
        make ("500101", K::XGUIDSPIO, none, withCreator),
        make ("500102", K::XGUIDSPLocalAudioIO, none, withCreator),
        make ("500103", K::XGUIDSPLocalLogicIO, none, withCreator),
        make ("500104", K::XGUIDSPLocalControlIO, none, withCreator),
        make ("500150", K::XGUICTLIO, none, withCreator),
        make ("500151", K::XGUICTLLogicIO, none, withCreator),
        make ("500152", K::XGUICTLNumericIO, none, withCreator),
        make ("500153", K::XGUICTLByteStreamIO, none, withCreator),
        make ("500200", K::XGUILink, none, withCreator),
        make ("500201", K::XGUIDSPLink, none, withCreator),
        make ("500202", K::XGUIDSPLocalAudioLink, none, withCreator),
        make ("500203", K::XGUIDSPLocalLogicLink, none, withCreator),
        make ("500204", K::XGUIDSPLocalControlLink, none, withCreator),
        make ("500250", K::XGUICTLLink, none, withCreator),
        make ("500251", K::XGUICTLLogicLink, none, withCreator),
        make ("500252", K::XGUICTLNumericLink, none, withCreator),
        make ("500253", K::XGUICTLByteStreamLink, none, withCreator),
        // views of the network-view wiring
        make ("501000", K::XGUISystemComponent, none, withCreator),
        make ("501101", K::XGUISystemIO, none, withCreator),
        make ("501102", K::XGUISystemAudioIO, none, withCreator),
        make ("501103", K::XGUISystemLogicIO, none, withCreator),
        make ("501104", K::XGUISystemControlIO, none, withCreator),
        make ("501105", K::XGUISystemNetworkAudioIO, none, withCreator),
        make ("501106", K::XGUISystemNetworkLogicIO, none, withCreator),
        make ("501107", K::XGUISystemNetworkControlIO, none, withCreator),
        make ("501108", K::XGUISystemRS232IO, none, withCreator),
        make ("501109", K::XGUISystemRS485IO, none, withCreator),
        make ("501110", K::XGUISystemPotIO, none, withCreator),
        make ("501111", K::XGUISystemEthernetIO, none, withCreator),
        make ("501112", K::XGUISystemDanteConnectionDetailIO, none, withCreator),
        make ("501113", K::XGUIDSPPhysicalAudioIO, none, withCreator),
        make ("501114", K::XGUIDSPPhysicalLogicIO, none, withCreator),
        make ("501115", K::XGUIDSPPhysicalControlIO, none, withCreator),
        make ("501116", K::XGUISystemUSBIO, none, withCreator),
        make ("501201-501204, 501208-501211, 501213", K::XGUISystemLink, none, withCreator),
        make ("501205-501207", K::XGUISystemNetworkLink, none, withCreator),
        make ("501212", K::XGUISystemDanteConnectionDetailLink, none, withCreator),
        // views of control-panel controls and drawing items
        make ("501301", K::XGUIControlDialComponent, none, withCreator),
        make ("501302", K::XGUIControlMeterComponent, none, withCreator),
        make ("501303", K::XGUIControlButtonComponent, none, withCreator),
        make ("501304", K::XGUIDrawingLabelComponent, none, withCreator),
        make ("501305", K::XGUIDrawingImageComponent, none, withCreator),
        make ("501306", K::XGUIControlLedComponent, none, withCreator),
        make ("501307", K::XGUIDrawingPageButtonComponent, none, withCreator),
        make ("501308", K::XGUIControlPresetButtonComponent, none, withCreator),
        make ("501309", K::XGUIControlGraphComponent, none, withCreator),
        make ("501310", K::XGUIControlPresetUpdateComponent, none, withCreator),
        make ("501311", K::XGUIDrawingRectangleComponent, none, withCreator),
        make ("501312", K::XGUIControlMiniButtonComponent, none, withCreator),
        make ("501313", K::XGUIControlMiniDialComponent, none, withCreator),
        make ("501314", K::XGUIDrawingLineComponent, none, withCreator),
        make ("501315", K::XGUIDrawingEllipseComponent, none, withCreator),
        make ("501316", K::XGUIDrawingWebBrowserComponent, none, withCreator),
        make ("501317", K::XGUIControlTextBoxComponent, none, withCreator),
        make ("501318", K::XGUIControlCTLTextBoxComponent, none, withCreator),
        make ("501319", K::XGUIControlKelpoComponent, none, withCreator),
        make ("501320", K::XGUIControlCANButtonComponent, none, withCreator),
        make ("501321", K::XGUIControlCANDialComponent, none, withCreator),
        make ("501322", K::XGUIControlCTLTextEditorComponent, none, withCreator),
        make ("501323", K::XGUIDrawingPageLogoutButtonComponent, none, withCreator),
        make ("501324", K::XGUIDrawingPanelLogoutButtonComponent, none, withCreator),
    };

    // The list macro expands to one quoted name per class key, in list order. The functions below
    // use the numeric value of a key as the index into this array, so the keys must count up from
    // zero in that same order; giving one an explicit value would shift every name after it.
    const char* const classKeyNames[] = {
#define XOBJECT_CLASS_KEY_NAME(name) #name,
        XOBJECT_CLASS_KEYS (XOBJECT_CLASS_KEY_NAME)
#undef XOBJECT_CLASS_KEY_NAME
    };

    // Derived from the array, so it follows the key list by itself: three names held as 8-byte
    // pointers give 24 / 8 = 3.
    constexpr int classKeyCountObjectTypeIdMap = (int) (sizeof (classKeyNames) / sizeof (classKeyNames[0]));

    // Accepts plain decimal digits and nothing else, so signs, inner blanks and empty text fail.
    // It has to run before the conversion to int, which reports no error of its own.
    bool isNumber (const juce::String& text)
    {
        // Nine digits reach at most 999999999, which fits a 32-bit int (limit 2147483647). Ten
        // digits could overflow, so they are rejected outright.
        return text.isNotEmpty() && text.length() <= 9 && text.containsOnly ("0123456789");
    }

    // Splits "1-2, 5-36, 39" into rows. A piece that is neither a number nor a
    // range of two numbers is left out and reported by XcheckTable.
    void appendRows (const XMapEntry& entry, std::vector<XObjectTypeIdRow>& rows, juce::StringArray& problems)
    {
        // Each comma-separated piece becomes one row, so "63-64" gives one row and "73-74,
        // 118-119, 121" gives three that share every other column.
        auto pieces = juce::StringArray::fromTokens (entry.ids, ",", "");
        // Taken by value because the piece is trimmed in place below.
        for (auto piece : pieces)
        {
            // Splitting at the comma leaves the blank after it at the front of the next piece, as
            // in " 5-36", and the digit check would reject that blank.
            piece = piece.trim();
            // The position is -1 when there is no dash, which marks a single id.
            const auto dash = piece.indexOfChar ('-');
            // A single id becomes a range of one: "39" gives first 39 and last 39. For "5-36" the
            // dash is at position 1, so the parts are "5" and "36". The outer trim also allows
            // blanks around the dash.
            const auto first = (dash < 0 ? piece : piece.substring (0, dash)).trim();
            // Takes everything after the first dash, so "1-2-3" leaves "2-3", which fails the
            // digit check instead of being silently cut short. A negative id such as "-5" fails as
            // well, because its first part is empty.
            const auto last = (dash < 0 ? piece : piece.substring (dash + 1)).trim();
            // Both ends are tested before either is converted, since converting text that is not a
            // number would yield 0, and 0 is an id in this table.
            if (! isNumber (first) || ! isNumber (last))
            {
                problems.add ("malformed id piece \"" + piece + "\"");
                // Drops just this piece; the remaining pieces of the entry still become rows.
                continue;
            }
            // The row gets its own copy of every column, so nothing later has to refer back to the
            // entry or its text. A column added to the entry has to be copied here too, or lookups
            // will not see it.
            XObjectTypeIdRow row;
            row.firstId = first.getIntValue();
            row.lastId = last.getIntValue();
            row.kind = entry.kind;
            row.classKey = entry.classKey;
            row.viewTypeId = entry.viewTypeId;
            row.creatorUse = entry.creatorUse;
            row.nameRegistry = entry.nameRegistry;
            row.idAllocator = entry.idAllocator;
            rows.push_back (row);
        }
    }

    // The result of parsing the table. Rows and problems are produced together in one pass, so a
    // report always describes exactly the rows that lookups use.
    struct XBuiltMap
    {
        // Sorted by first id once buildMap has finished. Lookups hand out and remember pointers
        // into this vector, so adding, removing or reordering elements after that would leave them
        // dangling or pointing at the wrong row.
        std::vector<XObjectTypeIdRow> rows;
        // Texts for a developer, in the order found: malformed pieces first, then reversed ranges
        // and overlaps by rising id.
        juce::StringArray problems;
    };

    // Parses, sorts, then checks, and the checks depend on the sorted order. Mistakes are recorded
    // but do not stop the build: a malformed piece has no row, while reversed and overlapping rows
    // stay in the list.
    XBuiltMap buildMap()
    {
        XBuiltMap map;
        // A starting capacity that spares regrowth while rows are appended; it is not a limit.
        map.rows.reserve (512);
        for (const auto& entry : entries)
            appendRows (entry, map.rows, map.problems);
        // The table is grouped by subject and not by number: 130016 stands with the project lists,
        // well before 80000. The binary search in XfindRow needs rising first ids. Rows with equal
        // first ids end up in no particular order, but the check below reports such a pair as
        // overlapping.
        std::sort (map.rows.begin(), map.rows.end(),
                   [] (const XObjectTypeIdRow& a, const XObjectTypeIdRow& b) { return a.firstId < b.firstId; });

        // Comparing neighbours is enough. When no range is reversed and each one starts after the
        // previous one ends, no two rows anywhere in the list can share an id.
        for (size_t i = 0; i < map.rows.size(); ++i)
        {
            const auto& row = map.rows[i];
            // A reversed range such as "36-5" would match nothing, because no id is both at least
            // 36 and at most 5. Its ids would simply seem unknown, so it is reported here.
            if (row.firstId > row.lastId)
                map.problems.add ("reversed range " + juce::String (row.firstId) + "-" + juce::String (row.lastId));
            // Ends are inclusive, hence the >=: a row 30-40 followed by one starting at 40 shares
            // id 40. Rows 1-2 and 3-4 merely touch and pass, since 2 is less than 3. The test on i
            // comes first because the first row has no predecessor and i - 1 would wrap around for
            // an unsigned index.
            if (i > 0 && map.rows[i - 1].lastId >= row.firstId)
                map.problems.add ("overlapping ids at " + juce::String (row.firstId));
        }
        return map;
    }

    // The single access point to the built map. Going through a function and not a namespace-scope
    // object means the map is built on first use, even when that use comes from a static object of
    // another source file.
    const XBuiltMap& builtMap()
    {
        // The language runs this initialisation once; if several threads arrive together, the
        // others wait until it is done. After that the map is const and can be read from any
        // thread without a lock.
        static const XBuiltMap map = buildMap();
        return map;
    }
}

// Keys run from 0 to this count minus 1, so a caller can visit them all by casting each index to
// XClassKey.
int XObjectTypeIdMap::XgetClassKeyCount()
{
    return classKeyCountObjectTypeIdMap;
}

// Gives the name exactly as spelled in the key list, or an empty string for a value outside it.
// XfindClassKey is the reverse.
juce::String XObjectTypeIdMap::XgetClassKeyName (XClassKey key)
{
    const auto index = (int) key;
    // An enum variable can hold a value that is not in the list, for example after a cast from a
    // stored number. Testing both ends keeps such a value from reading outside the array.
    if (index < 0 || index >= classKeyCountObjectTypeIdMap)
        return {};
    return classKeyNames[index];
}

// Walks the names in order, so the cost grows with the number of keys, unlike the indexed access
// in the other direction. When the name is unknown the result is false and key keeps whatever the
// caller had in it.
bool XObjectTypeIdMap::XfindClassKey (const juce::String& name, XClassKey& key)
{
    for (int i = 0; i < classKeyCountObjectTypeIdMap; ++i)
    {
        // The comparison is exact, including upper and lower case.
        if (name == classKeyNames[i])
        {
            // The position in the list is the key's value, the same relation XgetClassKeyName
            // relies on.
            key = (XClassKey) i;
            return true;
        }
    }
    return false;
}

// The rows come in rising order of first id, not in the order of the table. They include the ids
// without an object and the refused ones, so a caller walking them has to look at the kind. The
// reference is to the shared map and stays valid while the program runs.
const std::vector<XObjectTypeIdRow>& XObjectTypeIdMap::XgetRows()
{
    return builtMap().rows;
}

// Null means that no row covers the id, as for 90004. A row alone does not mean an object can be
// made: 240005 falls in 240000-240040, whose kind is XNO_OBJECT, so callers must check the kind
// too. The caller does not own the row and must not delete it.
const XObjectTypeIdRow* XObjectTypeIdMap::XfindRow (int objectId)
{
    // Objects are made in runs of a few ids (the points of a box, their
    // views, a link and its view, and a view's id looked up again to check
    // what was made): the rows last found on this thread are tried before the
    // search, the latest first. The rows never change once built, so the
    // pointers stay good.
    constexpr int kRemembered = 4;
    // Each thread has its own list, so it can be reordered without a lock. It starts with all
    // slots null.
    thread_local const XObjectTypeIdRow* recent[kRemembered] {};
    for (int k = 0; k < kRemembered; ++k)
    {
        const auto* row = recent[k];
        // Slots are filled from the front and shifted towards the back, so after the first null
        // slot there are just more nulls.
        if (row == nullptr)
            break;
        // The test is on the row's range, not on the id last asked for, so after 950000 the id
        // 951000 is found here as well. It gives the same answer as the search as long as rows do
        // not overlap, because then at most one row can contain the id.
        if (objectId >= row->firstId && objectId <= row->lastId)
        {
            // Moves the found row to the front and keeps the order of the others. With A, B, C, D
            // and a hit on C (k = 2), slot 2 takes B and slot 1 takes A, then C goes into slot 0:
            // C, A, B, D. It must count downwards, or A would be copied over B before B was moved.
            // For a hit in slot 0 nothing shifts.
            for (int m = k; m > 0; --m)
                recent[m] = recent[m - 1];
            recent[0] = row;
            return row;
        }
    }

    // The first lookup of the program builds the map here.
    const auto& rows = XgetRows();
    // The last row whose first id is not above the id.
    auto it = std::upper_bound (rows.begin(), rows.end(), objectId,
                                [] (int id, const XObjectTypeIdRow& row) { return id < row.firstId; });
    // Nothing starts at or below the id. As the lowest row starts at 0, this is the case for
    // negative ids. The test must precede the step back, which would otherwise leave the start of
    // the vector; it also covers an empty list.
    if (it == rows.begin())
        return nullptr;
    // The search stops one row past the candidate. For id 37 it stops at the row of 39, and
    // stepping back gives 5-36.
    --it;
    // The candidate starts early enough but may end before the id, which then lies in a gap: 37 is
    // above 36, so the result is null. Misses are not remembered, so asking again for an unknown
    // id repeats the search.
    if (objectId > it->lastId)
        return nullptr;
    // Shifts every slot back by one and drops the oldest: A, B, C, D becomes A, A, B, C before
    // slot 0 is overwritten. The new row cannot already be in the list, because the loop above
    // would have matched it.
    for (int m = kRemembered - 1; m > 0; --m)
        recent[m] = recent[m - 1];
    // The address of the element inside the shared vector, not of a copy, which is why it can
    // outlive this call.
    recent[0] = &*it;
    return recent[0];
}

// Returns a copy of the problems noted while the map was built, building it first if needed; an
// empty list means none were found. Lookups do not consult it, so a mistake in the table goes
// unnoticed unless something calls this, which makes it worth running after every edit of the
// entries.
juce::StringArray XObjectTypeIdMap::XcheckTable()
{
    return builtMap().problems;
}
