/*
 * Fills the definition libraries at start-up and answers lookups across them.
 * XloadDefinitionLibraries walks a fixed table of embedded resources, hands each one to the
 * library its member names, and then adds the user's generic protocols. Both XgetDefinition
 * overloads walk a table of members and return the first hit, so the table's order decides which
 * definition wins when two libraries share an id or a name. The Member value doubles as the index
 * into the libraries array, which ties the enum, the array and the tables together. The load has
 * to run before the lookups are of use.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionXml.h"

namespace
{
    using Member = XDefinitionLibraryManager::Member;

    // Runs during static initialisation, when only the maker is registered; the manager is built
    // later and found again under the same step. The holder can create and release it because
    // HolderOf is a friend, while the constructor and destructor are private.
    const bool registeredDefinitionLibraryManager = XStartupObjects::XregisterMaker (XStartupObjects::Step::definitionLibraries, []
    {
        return std::make_unique<XStartupObjects::HolderOf<XDefinitionLibraryManager>>();
    });

    // The library index of XgetDefinitionIDList; the Lua drivers have none.
    const std::array<Member, 18> membersByLibraryIndex {
        Member::io, Member::link, Member::deviceModel, Member::processor, Member::ioBoard,
        Member::control, Member::container, Member::editor, Member::miniPanel, Member::dspModule,
        Member::ctlModule, Member::systemComponent, Member::halvorinDevice, Member::dorvanDevice,
        Member::thirdPartyControl, Member::genericControl, Member::genericProtocol, Member::awDSPModule
    };
}

// Entry n must be the address of the library whose Member value is n, since XgetLibrary indexes by
// that value: Member::awDSPModule is 9, so &awDSPModuleLibrary stands tenth. A new kind needs the
// same place in both lists. The array points into this very object, which is why the class must
// stay non-copyable: a copied array would still refer to the first object's libraries.
XDefinitionLibraryManager::XDefinitionLibraryManager()
    : libraries { &ioLibrary, &linkLibrary, &deviceModelLibrary, &processorLibrary, &ioBoardLibrary,
                  &controlLibrary, &containerLibrary, &editorLibrary, &miniPanelLibrary, &awDSPModuleLibrary,
                  &dspModuleLibrary, &ctlModuleLibrary, &systemComponentLibrary, &halvorinDeviceLibrary,
                  &dorvanDeviceLibrary, &thirdPartyControlLibrary, &genericControlLibrary,
                  &genericProtocolLibrary, &luaDriverLibrary }
{
    juce::ignoreUnused (registeredDefinitionLibraryManager);
}

XDefinitionLibraryManager::~XDefinitionLibraryManager() = default;

XDefinitionLibraryManager* XDefinitionLibraryManager::getInstance()
{
    return XStartupObjects::XgetProcessObjects().XgetObject<XDefinitionLibraryManager> (
        XStartupObjects::Step::definitionLibraries);
}

// The 19 steps fill 18 members, because two resources go to Member::dorvanDevice and
// XloadLibraryXML therefore runs twice on that library. The Lua driver library has no step here.
const std::array<XDefinitionLibraryManager::LoadStep, XDefinitionLibraryManager::kNumLoadSteps>&
XDefinitionLibraryManager::XgetLoadSteps()
{
    // Device models and IO cards come before the device libraries, whose
    // definitions look them up while they load.
    static const std::array<LoadStep, kNumLoadSteps> steps { {
        { "BernowIOConf_xml", Member::io },
        { "BernowLinkConf_xml", Member::link },
        { "BernowDeviceModelComponentConf_xml", Member::deviceModel },
        { "BernowDeviceProcessorConf_xml", Member::processor },
        { "BernowIOBoardConf_xml", Member::ioBoard },
        { "BernowControlComponentConf_xml", Member::control },
        { "BernowContainerConf_xml", Member::container },
        { "BernowEditorConf_xml", Member::editor },
        { "BernowMiniPanelConf_xml", Member::miniPanel },
        { "BernowAWDSPComponentConf_xml", Member::awDSPModule },
        { "BernowDSPComponentConf_xml", Member::dspModule },
        { "BernowCTLComponentConf_xml", Member::ctlModule },
        { "BernowSystemComponentConf_xml", Member::systemComponent },
        { "BernowHalvorinDeviceComponentConf_xml", Member::halvorinDevice },
        { "BernowDorvanDeviceComponentConf_xml", Member::dorvanDevice },
        { "Bernow3rdPartyDeviceConf_xml", Member::dorvanDevice },
        { "Bernow3rdPartyControlComponentConf_xml", Member::thirdPartyControl },
        { "BernowGenericControlComponentConf_xml", Member::genericControl },
        { "BernowGenericProtocolConf_xml", Member::genericProtocol },
    } };
    return steps;
}

// The order matters only for an id held by more than one library: if dspModule and ioBoard both
// had it, the dspModule definition would be returned.
const std::array<Member, 18>& XDefinitionLibraryManager::XgetIDSearchOrder()
{
    static const std::array<Member, 18> order {
        Member::dspModule, Member::dorvanDevice, Member::halvorinDevice, Member::systemComponent,
        Member::control, Member::thirdPartyControl, Member::genericControl, Member::container,
        Member::io, Member::link, Member::editor, Member::miniPanel, Member::deviceModel,
        Member::processor, Member::ctlModule, Member::awDSPModule, Member::ioBoard, Member::genericProtocol
    };
    return order;
}

const std::array<Member, 18>& XDefinitionLibraryManager::XgetNameSearchOrder()
{
    // As by id, with the Audio Weaver modules before the control-logic modules.
    static const std::array<Member, 18> order {
        Member::dspModule, Member::dorvanDevice, Member::halvorinDevice, Member::systemComponent,
        Member::control, Member::thirdPartyControl, Member::genericControl, Member::container,
        Member::io, Member::link, Member::editor, Member::miniPanel, Member::deviceModel,
        Member::processor, Member::awDSPModule, Member::ctlModule, Member::ioBoard, Member::genericProtocol
    };
    return order;
}

// There is no range check, so the argument must be a real library; Member::numMembers is a count
// and would index past the end of the array.
XObjectDefinitionLibrary& XDefinitionLibraryManager::XgetLibrary (Member member)
{
    return *libraries[(size_t) member];
}

const XObjectDefinitionLibrary& XDefinitionLibraryManager::XgetLibrary (Member member) const
{
    return *libraries[(size_t) member];
}

bool XDefinitionLibraryManager::XloadDefinitionLibraries (void* unused)
{
    juce::ignoreUnused (unused);
    // If the fourth step (processor) fails, for example, io, link and deviceModel stay filled, and
    // neither the later resources nor the user file is tried.
    for (const auto& step : XgetLoadSteps())
        if (! XgetLibrary (step.member).XloadLibraryXML (step.resourceName))
            return false;
    // Comes last, on the library that the final step has just filled, so the user's protocols are
    // read after the embedded ones. Its result decides the result of the whole load.
    return genericProtocolLibrary.XloadLibraryConfigFile (kCustomGenericProtocolFile);
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (int id) const
{
    for (auto member : XgetIDSearchOrder())
        if (auto* definition = XgetLibrary (member).XgetDefinition (id))
            return definition;

    if (XDefinitionXml::XisLogLevelWritten (2))
        XUtility::XwriteLogString (2, "XDefinitionLibraryManager->XgetDefinition: Definition ID not found: " + juce::String (id));
    return nullptr;
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (const juce::String& name) const
{
    // Differs from the id lookup in one place: a name shared by an awDSPModule and a ctlModule
    // definition gives the awDSPModule one, while a shared id gives the ctlModule one.
    for (auto member : XgetNameSearchOrder())
        if (auto* definition = XgetLibrary (member).XgetDefinition (name))
            return definition;

    if (XDefinitionXml::XisLogLevelWritten (2))
        XUtility::XwriteLogString (2, "XDefinitionLibraryManager->XgetDefinition: Definition Name not found: " + name);
    return nullptr;
}

XDeviceModelDefinition* XDefinitionLibraryManager::XgetDeviceModelDefinitionByBootID (juce::uint16 bootId) const
{
    return deviceModelLibrary.XgetDefinitionByBootID (bootId);
}

juce::Array<int> XDefinitionLibraryManager::XgetDefinitionIDList (int libraryIndex) const
{
    // Library indexes and Member values agree only from 0 to 8. Index 9 is dspModule, though
    // Member value 9 is awDSPModule, which has index 17 here; casting an index straight to Member
    // would pick the wrong library. The test also keeps a negative index from turning into a huge
    // size_t.
    if (libraryIndex < 0 || libraryIndex >= (int) membersByLibraryIndex.size())
        return {};
    return XgetLibrary (membersByLibraryIndex[(size_t) libraryIndex]).XgetDefinitionIDList();
}

// Only the contents go; the library objects remain, so the pointers in the array stay valid for a
// later load.
void XDefinitionLibraryManager::XclearDefinitionLibraries()
{
    for (auto* library : libraries)
        library->XclearDefinitions();
}

juce::StringArray XDefinitionLibraryManager::XgetGenericProtocolDescriptionList() const
{
    return genericProtocolLibrary.XgetDefinitionDescriptionList();
}

bool XDefinitionLibraryManager::XhasGenericProtocolName (const juce::String& name) const
{
    return genericProtocolLibrary.XhasDefinitionName (name);
}

// Looks in the generic protocol library alone, so the same id in another library is not affected.
// This method does not itself call XupdateCustomGenericProtocolXML, which is the separate step
// that rewrites the user file.
bool XDefinitionLibraryManager::XremoveGenericProtocolDefinition (int id)
{
    return genericProtocolLibrary.XremoveDefinitionByID (id);
}

bool XDefinitionLibraryManager::XreplaceGenericProtocolDefinition (int id, XObjectDefinition* definition)
{
    return genericProtocolLibrary.XreplaceDefinition (id, definition);
}

bool XDefinitionLibraryManager::XupdateCustomGenericProtocolXML() const
{
    return genericProtocolLibrary.XupdateCustomGenericProtocolXML();
}
