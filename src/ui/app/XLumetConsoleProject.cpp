// The console's project commands (new, new from network devices, open, load,
// save, save as, close), the exit confirmation and the three views.
#include "ui/app/XLumetConsole.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectTypeIdMap.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDanteDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "devices/XDorvanBaseDevice.h"
#include "devices/XHalvorinBaseDevice.h"
#include "devices/XDSPSchematicInterface.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "model/XSizableComponent.h"
#include "records/XDorvanDeviceID.h"
#include "project/XProjectContainer.h"
#include "proxies/XDanteDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XNetworkViewPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/editors/XProjectEditor.h"
#include "ui/editors/XProjectEditorPanel.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    constexpr int projectFileKind = 4;
    constexpr int anyEdition = 0;
    constexpr int sharedEdition = 7;
    const char* const olderConsoleApp = "KanduConsole";
    const char* const projectFilePattern = "*.pjxml";
    // The first definition id of the Dante devices of any maker.
    constexpr int genericDanteDeviceId = 950000;

    // Whether the object factory makes a plain Dante project device for the type id.
    bool isDanteDeviceTypeId (int id)
    {
        const auto* row = XObjectTypeIdMap::XfindRow (id);
        return row != nullptr && row->kind == XObjectIdKind::XOBJECT && row->classKey == XClassKey::XDanteDevice;
    }

    // The file chooser of the project commands, starting in the last-used
    // folder; the chosen file's folder becomes the last-used one.
    std::optional<juce::File> chooseProjectFile (int titleMessage, bool save)
    {
        auto& settings = XSystemSettings::XgetSystemSettings();
        XDialogs::FileRequest request;
        request.title = XgetMessageText (titleMessage);
        request.startFolder = juce::File (settings.browseFolder.get());
        request.pattern = projectFilePattern;
        request.save = save;
        auto chosen = XDialogs::XchooseFile (request);
        if (chosen.has_value())
            settings.browseFolder = chosen->getParentDirectory().getFullPathName();
        return chosen;
    }
}

// --- creating and showing a project -------------------------------------------------------

std::unique_ptr<XProjectContainer> XLumetConsole::xcreateProjectObject() const
{
    // Projects come from the object factory only.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XPROJECT_OBJECT_ID, nullptr));
    if (dynamic_cast<XProjectContainer*> (object.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<XProjectContainer> (static_cast<XProjectContainer*> (object.release()));
}

void XLumetConsole::xmakeNewProject()
{
    project = xcreateProjectObject();
    if (project == nullptr)
        return;
    project->XgenerateProjectKey();
    project->XsetModified (true);
    project->XsetProjectType();
}

void XLumetConsole::xshowProject (const juce::String& title)
{
    projectViewPanel = std::make_unique<XProjectEditorPanel>();
    projectViewPanel->XaddPanelListener (this);
    addAndMakeVisible (*projectViewPanel);
    projectViewPanel->XsetTitle (title);
    projectViewPanel->XsetEditor (std::make_unique<XProjectEditor> (project.get()));
    resized();

    if (componentLibraryPanel != nullptr)
    {
        componentLibraryPanel->XsetProjectContainer (project != nullptr ? project->XgetPresetContainer() : nullptr);
        componentLibraryPanel->XsetMinimised (false);
    }
    if (propertyPanel != nullptr)
        propertyPanel->XsetMinimised (false);
    XshowProjectView();
}

bool XLumetConsole::XcreateNewProject()
{
    if (project != nullptr && ! XcloseProject())
        return false;

    xmakeNewProject();
    if (project == nullptr)
        return false;
    xshowProject ("New Project");
    projectViewPanel->XrefreshEditor();
    return true;
}

bool XLumetConsole::xnewProject (const juce::Array<juce::uint64>& deviceIds, juce::String& output)
{
    output.clear();
    if (project != nullptr && ! XcloseProject())
        return false;

    xmakeNewProject();
    if (project == nullptr)
        return false;

    for (auto id : deviceIds)
        xaddNetworkDevice (id, output);

    xshowProject ("New Project");
    project->XsetModifiedRecursive (true);
    return true;
}

// --- opening and loading ------------------------------------------------------------------

void XLumetConsole::XopenProject()
{
    if (project != nullptr && ! XcloseProject())
        return;

    const auto chosen = chooseProjectFile (0, false);
    if (! chosen.has_value())
        return;
    XloadProject (chosen->getFullPathName());
}

void XLumetConsole::XloadProject (const juce::String& path)
{
    if (project != nullptr && ! XcloseProject())
        return;

    const auto file = XUtility::XgetFileOfPath (path);
    if (path.isEmpty() || ! file.existsAsFile())
        return;

    // The header: the kind of file, and who wrote it with which version.
    juce::String application, version;
    int edition = XUtility::kUnknownEdition;
    const int kind = XUtility::XcheckXMLFileHeader (file, application, version, edition);
    if (kind == XUtility::kForeignConsoleApp)
    {
        XshowWarningOkCancelBox (XgetMessageText (78) + application);
        return;
    }
    if (kind != projectFileKind)
    {
        XshowWarningOkCancelBox (XgetMessageText (2));
        return;
    }

    auto& settings = XSystemSettings::XgetSystemSettings();
    if (! settings.superUser.load() && edition != anyEdition && edition != sharedEdition
        && edition != XUtility::XgetEditionIndex())
    {
        XshowWarningOkCancelBox (XgetMessageText (240));
        return;
    }

    const bool converting = application.isEmpty() || application == olderConsoleApp;
    if (converting && ! XshowQuestionYesNoBox (XgetMessageText (79)))
        return;

    // A file of another version (or one being converted) keeps its old form
    // next to it; the version text becomes a plain part of the backup's name.
    if (converting || version != settings.versionText.get())
        XUtility::XbackupFile (file, version.isEmpty() ? juce::String ("UnknownVersion") : version);

    project = xcreateProjectObject();
    if (project == nullptr)
        return;

    juce::String message;
    if (! project->XloadProjectXML (file.getFullPathName(), message))
    {
        project.reset();
        XshowWarningOkCancelBox (XgetMessageText (2) + "\n\n" + message);
        return;
    }

    bool changed = false;
    juce::String checkMessage;
    if (! project->XrefreshLuaDriverDevices (changed, checkMessage))
    {
        project.reset();
        XshowWarningOkCancelBox (checkMessage);
        return;
    }

    if (project->XgetProjectKey().isNotEmpty())
    {
        // The password is typed into a masked box and only its hash compared;
        // neither reaches the log.
        juce::String typed;
        if (! XshowUserInputBox (XgetUIText (223), XgetMessageText (130), typed, true))
        {
            project.reset();
            return;
        }
        const bool accepted = project->XisPasswordAccepted (typed);
        typed.clear();
        if (! accepted)
        {
            project.reset();
            XshowWarningOkCancelBox (XgetMessageText (47));
            return;
        }
    }

    xshowProject (project->XgetName());
    if (changed)
        project->XsetModified (true);
    XSystemSettings::XaddRecentProjectFile (file.getFullPathName());
}

// --- saving and closing -------------------------------------------------------------------

bool XLumetConsole::XsaveProject()
{
    if (project == nullptr)
    {
        XshowWarningOkCancelBox (XgetMessageText (4));
        return false;
    }
    if (project->XgetFilePath().isEmpty())
        return XsaveProjectAs();

    if (! project->XsaveProjectXML (XUtility::XgetFileOfPath (project->XgetFilePath())))
    {
        // A save the user declined at the check is no error to report.
        if (! project->XwasLastSaveDeclined())
            XshowWarningOkCancelBox (XgetMessageText (6));
        return false;
    }
    project->XsetModifiedRecursive (false);
    if (projectViewPanel != nullptr)
        projectViewPanel->XrefreshEditor();
    return true;
}

bool XLumetConsole::XsaveProjectAs()
{
    if (project == nullptr)
    {
        XshowWarningOkCancelBox (XgetMessageText (4));
        return false;
    }

    const auto answer = chooseProjectFile (5, true);
    if (! answer.has_value())
        return false;
    const auto chosen = XwithPatternExtension (*answer, projectFilePattern);
    if (! chosen.has_value())
        return false;

    // The project takes the file's name (up to its last ".") and a new key.
    project->XsetName (chosen->getFileNameWithoutExtension());
    project->XgenerateProjectKey();

    if (! project->XsaveProjectXML (*chosen))
    {
        // A save the user declined at the check is no error to report.
        if (! project->XwasLastSaveDeclined())
            XshowWarningOkCancelBox (XgetMessageText (6));
        return false;
    }
    project->XsetFilePath (chosen->getFullPathName());
    project->XsetModifiedRecursive (false);
    if (projectViewPanel != nullptr)
    {
        projectViewPanel->XsetTitle (project->XgetName());
        projectViewPanel->XrefreshEditor();
    }
    XSystemSettings::XaddRecentProjectFile (chosen->getFullPathName());
    return true;
}

bool XLumetConsole::XcloseProject()
{
    if (project == nullptr)
    {
        XshowWarningOkCancelBox (XgetMessageText (4));
        return false;
    }

    if (project->XisModified())
    {
        switch (XshowQuestionYesNoCancelBox (XgetMessageText (16)))
        {
            case 1:
                if (! XsaveProject())
                    return false;
                break;
            case 2:
                break;
            default:
                return false;
        }
    }

    if (projectViewPanel != nullptr)
    {
        if (projectViewPanel->XisOnline())
            projectViewPanel->xgoOnline (false);
        projectViewPanel->XremovePanelListener (this);
        removeChildComponent (projectViewPanel.get());
        projectViewPanel.reset();
    }
    // The library leaves the project's preset list before the project goes.
    if (componentLibraryPanel != nullptr)
        componentLibraryPanel->XsetProjectContainer (nullptr);
    project.reset();
    XshowNetworkView();
    return true;
}

bool XLumetConsole::XexitApplication()
{
    if (projectViewPanel != nullptr && projectViewPanel->XisOnline())
    {
        XshowWarningOkCancelBox (XgetMessageText (167));
        return false;
    }
    if (project != nullptr && ! XcloseProject())
        return false;

    if (shutdownLabel != nullptr)
        removeChildComponent (shutdownLabel.get());
    shutdownLabel = std::make_unique<juce::Label> ("Shutdown", XgetMessageText (21));
    shutdownLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0x99000000));
    shutdownLabel->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    shutdownLabel->setFont (juce::Font (30.0f));
    shutdownLabel->setJustificationType (juce::Justification::centred);
    shutdownLabel->setBounds (getLocalBounds());
    addAndMakeVisible (*shutdownLabel);
    shutdownLabel->toFront (false);
    return true;
}

// --- views --------------------------------------------------------------------------------

void XLumetConsole::xsetViewButtons (bool active)
{
    const bool withProject = project != nullptr;
    if (projectViewButton != nullptr)
    {
        projectViewButton->setVisible (withProject);
        projectViewButton->setColour (juce::TextButton::buttonColourId, juce::Colour (active ? 0xff808080 : 0xffd3d3d3));
        projectViewButton->setColour (juce::TextButton::textColourOffId, juce::Colour (active ? 0xff000000 : 0xff555555));
    }
    if (statusLabel != nullptr)
        statusLabel->setVisible (withProject);
}

void XLumetConsole::XshowNetworkView()
{
    viewMode = 0;
    if (networkViewPanel != nullptr)
        networkViewPanel->setVisible (true);
    for (juce::Component* c : { (juce::Component*) projectViewPanel.get(), (juce::Component*) componentLibraryPanel,
                                (juce::Component*) propertyPanel })
        if (c != nullptr)
            c->setVisible (false);
    xsetViewButtons (false);
}

// This console has no Dante dashboard of its own: the Dante devices are set up
// from their tiles in the network view ("Dante Device Setup"), so the Dante
// view shows the network view's panel. Hiding every panel left the user of the
// start-up menu's Dante choice an empty window with no way on but to quit.
void XLumetConsole::XshowDanteView()
{
    viewMode = 1;
    if (networkViewPanel != nullptr)
        networkViewPanel->setVisible (true);
    for (juce::Component* c : { (juce::Component*) projectViewPanel.get(), (juce::Component*) componentLibraryPanel,
                                (juce::Component*) propertyPanel })
        if (c != nullptr)
            c->setVisible (false);
    xsetViewButtons (false);
}

void XLumetConsole::XshowProjectView()
{
    viewMode = 2;
    if (networkViewPanel != nullptr)
        networkViewPanel->setVisible (false);
    for (juce::Component* c : { (juce::Component*) projectViewPanel.get(), (juce::Component*) componentLibraryPanel,
                                (juce::Component*) propertyPanel })
        if (c != nullptr)
            c->setVisible (true);
    xsetViewButtons (true);
}

// --- project devices from network devices -------------------------------------------------

namespace
{
    // Devices made from the network go side by side, in the order chosen, so that none
    // hides another on the canvas.
    void placeBesideTheOthers (XProjectContainer& project, XBaseObject& object)
    {
        constexpr int gap = 20;
        auto* sizable = dynamic_cast<XSizableComponent*> (&object);
        if (sizable == nullptr)
            return;
        int right = -1;
        for (auto* child : project.XgetChildren())
            if (auto* other = dynamic_cast<XSizableComponent*> (child); other != nullptr && other != sizable)
                right = juce::jmax (right, other->XgetX() + other->XgetComponentWidth());
        if (right >= 0)
            sizable->XsetPosition (right + gap, sizable->XgetY());
    }
}

void XLumetConsole::xaddNetworkDevice (juce::uint64 deviceId, juce::String& output)
{
    auto* devices = XPhysicalDeviceManager::XgetInstanceIfExists();
    auto* physical = devices != nullptr ? devices->XgetPhysicalDevice (deviceId) : nullptr;
    if (physical == nullptr)
    {
        XUtility::XwriteLogString (1, "Console->xnewProject: no network device of id " + juce::String ((juce::int64) deviceId) + ". Device NOT created!");
        return;
    }

    if (auto* dante = dynamic_cast<XDantePhysicalDevice*> (physical))
    {
        xaddNetworkDanteDevice (*dante, deviceId);
        return;
    }

    auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (physical);
    if (family == nullptr)
    {
        XUtility::XwriteLog (1, "Console->xnewProject: Unknown physical device type. Device NOT created!");
        return;
    }

    // The definition named by the device's model; a current-family processor
    // needs a card-based current-family definition.
    auto* libraries = XDefinitionLibraryManager::getInstance();
    auto* definition = libraries != nullptr ? libraries->XgetDefinition (family->XgetModelName()) : nullptr;
    const bool currentFamily = dynamic_cast<XDorvanDSPPhysicalDevice*> (physical) != nullptr;
    auto* dorvanDefinition = dynamic_cast<XDorvanDeviceDefinition*> (definition);
    if (definition == nullptr || (currentFamily && dorvanDefinition == nullptr))
    {
        XUtility::XwriteLogString (1, "Console->xnewProject: no device definition for the model " + family->XgetModelName() + " of "
                                    + physical->XgetDeviceName() + ". Device NOT created!");
        return;
    }

    // The project device: a current-family one, or one of the older
    // family's (its module-based device, built from its own definition).
    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (definition->XgetID(), project.get(), physical));
    auto* base = dynamic_cast<XBaseDevice*> (created.get());
    auto* points = dynamic_cast<XConnectivityComponent*> (created.get());
    auto* device = dynamic_cast<XDorvanBaseDevice*> (created.get());
    if (base == nullptr || points == nullptr || (device == nullptr && dynamic_cast<XHalvorinBaseDevice*> (created.get()) == nullptr))
    {
        XUtility::XwriteLog (1, "Console->xnewProject: Invalid device created! Add aborted!");
        return;
    }

    if (currentFamily && device != nullptr)
    {
        // The cards the device reports, slot by slot, and its network card.
        if (auto* record = dynamic_cast<XDorvanDeviceID*> (physical->XgetDeviceIDRecord()))
        {
            const int slots = juce::jmin (XDorvanDeviceID::XNUM_CARD_SLOTS, dorvanDefinition->XgetIOCardMax());
            for (int slot = 0; slot < slots; ++slot)
                if (const int card = record->XgetSlotCardID (slot); card != XNO_CARD)
                    device->XsetSlotCard (slot, card);
            if (dorvanDefinition->XisDanteOptionAvailable())
                if (const int card = record->XgetDanteCardID(); card != XNO_CARD)
                    device->XsetDanteCard (card);
        }
        // A device over its analog limits is added all the same, and named.
        juce::String limitText;
        if ((dorvanDefinition->XgetMaxAnalogIn() != 0 || dorvanDefinition->XgetMaxAnalogOut() != 0)
            && ! device->XcheckAnalogLimits (limitText))
            output << XgetMessageText (12) << physical->XgetDeviceName() << XgetMessageText (415);
    }

    points->XreConstructIOPointsFromDefinition();
    // Set up as a device placed from the library is: its default children
    // (a processor's schematic), without which it has no design to push.
    if (base->XgetChildren().isEmpty())
        base->XcreateDefaultChild();
    points->XsetName (physical->XgetDeviceName());
    base->XmapPhysicalDevice (deviceId);
    int receiveCount = 0, transmitCount = 0;
    base->XupdateDanteIONamesFromPhysicalDevice (receiveCount, transmitCount);
    // A processor's schematics run at the sampling rate the device reports.
    if (auto* processor = dynamic_cast<XDorvanDSPPhysicalDevice*> (physical); processor != nullptr && device != nullptr)
    {
        const int rateIndex = processor->XgetDeviceIDWord();
        for (auto* child : device->XgetChildren())
            if (auto* schematic = dynamic_cast<XDSPSchematicInterface*> (child))
                schematic->XsetSamplingRateIndex (rateIndex);
    }
    placeBesideTheOthers (*project, *created);
    project->XaddChild (created.release());
}

void XLumetConsole::xaddNetworkDanteDevice (XDantePhysicalDevice& physical, juce::uint64 deviceId)
{
    // The Dante project device of the definition the device's model names,
    // else of the first id of the range kept for Dante devices of any maker.
    int typeId = genericDanteDeviceId;
    if (auto* libraries = XDefinitionLibraryManager::getInstance())
        if (auto* definition = libraries->XgetDefinition (physical.XgetModelName()))
            if (isDanteDeviceTypeId (definition->XgetID()))
                typeId = definition->XgetID();

    std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (typeId, project.get(), &physical));
    auto* device = dynamic_cast<XDanteDevice*> (created.get());
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "Console->xnewProject: Invalid device created! Add aborted!");
        return;
    }

    device->XsetName (physical.XgetDeviceName());
    device->XmapPhysicalDevice (deviceId);
    device->XsetDanteChannelCounts (-1, physical.XgetDanteNumInputs(), physical.XgetDanteNumOutputs());
    // The channel names (the first 128 of each direction) come from a Dante proxy only.
    if (dynamic_cast<XDanteDeviceProxy*> (physical.XgetProxy()) != nullptr)
    {
        int receiveCount = 0, transmitCount = 0;
        device->XupdateDanteIONamesFromPhysicalDevice (receiveCount, transmitCount);
    }
    placeBesideTheOthers (*project, *created);
    project->XaddChild (created.release());
}
