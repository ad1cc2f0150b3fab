// The older family's panel devices: the touch, PC and mini panels as the
// factory makes them, their pages and editors, the compile of their panels
// and the upload of what the compile and the push made to a recording proxy.
#include "PanelDeviceTestSupport.h"
#include "core/app/XResources.h"
#include "devices/XHalvorinMiniDevice.h"
#include "devices/XHalvorinPanelDevices.h"
#include "devices/XHalvorinPanelPhysicalDevices.h"
#include "panels/XControlPanelPages.h"
#include "panels/controls/XControlButtonComponent.h"
#include "text/XLocalisedText.h"

namespace halvorinpaneldevicestest
{

using namespace paneldevicetest;
// Named here: the other files of the folder's batch see helpers of the same name.
using paneldevicetest::written;
using morixtest::fakes::addControl;
using morixtest::fakes::addPage;
using morixtest::fakes::FakeHalvorinMiniDeviceProxy;
using morixtest::fakes::FakeHalvorinPCDeviceProxy;
using morixtest::fakes::FakeHalvorinTouchDeviceProxy;

namespace
{
    // Definition ids handed to make. The mini kind has two: the definition behind bareMiniId gives
    // no default page, which the tests need for the failure path.
    enum : int { touchId = 700104, pcId = 701000, miniId = 700110, bareMiniId = 700111 };
    // Wider than 32 bits on purpose of the comparisons below: an id cut to 0x22334455 on its way
    // into a record would no longer match. Tests needing several panels add an offset, so no two
    // of them share an id.
    constexpr juce::uint64 panelDeviceId = 0x1122334455ull;

    // The push's complaint when no fitting panel is mapped, put together from the message table so
    // that the expectations hold whatever the texts say. The trailing newline counts, since the
    // tests compare the whole string.
    const juce::String notMapped (const juce::String& name)
    {
        return XgetMessageText (12) + name + XgetMessageText (15) + "\n";
    }

    // The compile's outputs.
    struct Compiled
    {
        // The start values differ from what a successful compile is expected to leave (true,
        // online, kind 0), so those checks pass only if the compile really wrote its outputs.
        bool result = false;
        bool target = false;
        juce::String targetText;
        bool online = false;
        int kind = -1;
        juce::String errors;
        int status = 0;
    };

    // Fills only the first of the four tables; the other three stay empty. The outputs go in by
    // reference, so the struct holds what the device wrote even when the result is false.
    Compiled compile (XBaseDevice& device, const XBaseDevice::XDeviceTargets& targets = {})
    {
        Compiled c;
        c.result = device.XcompileDevice (targets, {}, {}, {}, c.target, c.targetText, c.online, c.kind, c.errors, c.status);
        return c;
    }

    // A page control that remembers the save options it was written with.
    struct OptionsControl : FakePanelControl
    {
        // Notes the options first and then lets the base write as usual, so the saved XML is the
        // same as with a plain fake control.
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            options.push_back ({ sub, value, flag });
            return FakePanelControl::XsaveXML (out, sub, value, flag);
        }
        // One entry for each save, oldest first; back() is therefore the latest save the control
        // took part in.
        std::vector<std::tuple<bool, int, bool>> options;
    };

    const char* const miniTemplate = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BERNOW><HEADER XML_TYPE=\"6\"/>"
                                     "<MINI_PANEL NAME=\"Mini page\"/></BERNOW>";

    // The mini template served as the resource the test definition's CHILD names.
    struct MiniResource
    {
        // The override is static state, not tied to a device. An instance must exist before a mini
        // device makes its default page, so the tests declare it ahead of the device.
        MiniResource()
        {
            // Any other name gets a null pointer and leaves size alone. The returned text is a
            // string literal, so the pointer stays valid after the call, and strlen leaves the
            // closing zero out of the size.
            XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
            {
                if (name != "MiniPanel_0_xml")
                    return nullptr;
                size = (int) strlen (miniTemplate);
                return miniTemplate;
            });
        }
        // Without the reset, later tests in the same process would still be served this template.
        ~MiniResource() { XResources::XresetOverride(); }
    };
}

class HalvorinPanelDeviceTest : public PanelDeviceTest
{
protected:
    // Maps by the 64-bit id alone, so the physical device may be of any kind. The mismatch tests
    // rely on this: the mapping itself is accepted, and only the compile or the push tells the
    // kinds apart. The physical device must be added before.
    template <class Device>
    std::unique_ptr<Device> mapped (int objectId, XPhysicalDevice* physical, const juce::String& name = "Lobby")
    {
        auto device = make<Device> (objectId, name);
        EXPECT_TRUE (device->XmapPhysicalDevice (physical->XgetDeviceID64()));
        return device;
    }
};

TEST_F (HalvorinPanelDeviceTest, TheFactoryMakesEachKindWithItsPagesAndElement)
{
    // The touch kind has two rows because two definition ids lead to the same class and the same
    // elements.
    const struct
    {
        int id;
        XClassKey key;
        const char* element;
        const char* page;
        int pageId;
    } rows[] = {
        { touchId, XClassKey::XHalvorinTouchDevice, "KANDUPANEL_TOUCH_DEVICE", "TOUCH_PANEL", 130013 },
        { 130012, XClassKey::XHalvorinTouchDevice, "KANDUPANEL_TOUCH_DEVICE", "TOUCH_PANEL", 130013 },
        { pcId, XClassKey::XHalvorinPCDevice, "KANDUPANEL_PC_DEVICE", "PC_PANEL", 130007 },
        { miniId, XClassKey::XHalvorinMiniDevice, "KANDUPANEL_MINI_DEVICE", "MINI_PANEL", 130008 },
    };
    for (const auto& row : rows)
    {
        // Made through the shared base type, so the concrete class comes from the id alone and the
        // class check that follows means something.
        auto device = make<XHalvorinDevice> (row.id);
        ASSERT_NE (device, nullptr) << row.id;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*device, row.key)) << row.id;
        EXPECT_EQ (device->XgetComponentWidth(), 250);
        EXPECT_EQ (device->XgetComponentHeight(), 120);

        // The page element is read back as a child, any other is not.
        const juce::String text = juce::String ("<") + row.element + " DEF_ID=\"" + juce::String (row.id) + "\" NAME=\"P\"><"
                                  + row.page + " DEF_ID=\"" + juce::String (row.pageId) + "\" NAME=\"One\"/>"
                                  + "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Two\"/></" + row.element + ">";
        auto element = XUtility::XreadXmlText (text, "test");
        ASSERT_TRUE (device->XloadXML (*element));
        ASSERT_EQ (device->XgetNumChildren(), 1) << row.id;
        const auto saved = written ([&] (juce::OutputStream& out) { return device->XsaveXML (out, true, 0, false); });
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // space after the element name keeps a longer name with the same beginning from passing.
        EXPECT_EQ (saved.rfind (std::string ("\n<") + row.element + " ", 0), 0u) << saved;
        EXPECT_NE (saved.find (std::string ("\n<") + row.page), std::string::npos) << saved;
        EXPECT_TRUE (juce::String (saved).endsWith (juce::String ("\n</") + row.element + ">")) << saved;
    }
}

TEST_F (HalvorinPanelDeviceTest, TheMakerIsTheDefinitionsOrBernow)
{
    // The fallback name belongs only to an id without a definition. A definition that merely lacks
    // the maker gives an empty string, so the two cases must not be merged.
    EXPECT_EQ (make<XHalvorinTouchDevice> (touchId)->XgetManufacturerName(), "Halvorin Co");
    // A definition without MANUFACTURER, and a type id the library lacks.
    EXPECT_EQ (make<XHalvorinPCDevice> (pcId)->XgetManufacturerName(), "");
    EXPECT_EQ (make<XHalvorinTouchDevice> (700172)->XgetManufacturerName(), "Bernow");
}

TEST_F (HalvorinPanelDeviceTest, EditorsFollowTheSequenceNumbersUpToTheFirstGap)
{
    for (int id : { touchId, pcId })
    {
        auto device = make<XHalvorinPanelDevice> (id);
        for (int i = 0; i < 2; ++i)
            ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        // Sequence numbers 0 and 2.
        device->XgetChildren()[1]->XsetDisplayOrder (2);
        // Starts at a value the call is not expected to give, so the check for 1 proves it was
        // set.
        int kind = -1;
        juce::Array<XBaseObject*> editors;
        XBaseObject parent;
        // Number 0 is there, 1 is missing, so the run ends: the page numbered 2 gets no editor
        // although it is still a child. One editor results, for the first page.
        EXPECT_TRUE (device->XcreateObjectEditor (&parent, &kind, &editors));
        EXPECT_EQ (kind, 1);
        ASSERT_EQ (editors.size(), 1) << id;
        EXPECT_EQ (static_cast<FakeEditor*> (editors[0])->edited, device->XgetChildren()[0]);
        EXPECT_EQ (editors[0]->XgetObjectID(), id == touchId ? 220011 : 220004);
        // The array holds bare pointers and does not delete them; the caller has to.
        for (auto* editor : editors)
            delete editor;

        // Asking for one page's editor does not depend on the numbering: this is the page numbered
        // 2 that was passed over above.
        std::unique_ptr<XBaseObject> forPage (device->XcreateObjectEditorForChild (&parent, device->XgetChildren()[1]));
        EXPECT_NE (forPage, nullptr);
        XBaseObject stranger;
        // An object that is not among the device's children yields null and a logged error, which
        // is checked after the loop.
        EXPECT_EQ (device->XcreateObjectEditorForChild (&parent, &stranger), nullptr);
    }
    // The log gathers over both passes, so it holds one line per device in loop order, each with
    // its own class name.
    EXPECT_EQ (errors(), (Lines { "XHalvorinTouchDevice->XcreateObjectEditorForChild: Child not found!",
                                  "XHalvorinPCDevice->XcreateObjectEditorForChild: Child not found!" }));
}

TEST_F (HalvorinPanelDeviceTest, DefaultPagesArePageOneOrTheMiniTemplate)
{
    auto touch = make<XHalvorinTouchDevice> (touchId);
    // The cast checks that the page is of the touch kind, not just any page.
    auto* page = dynamic_cast<XControlPanelTouchContainer*> (touch->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetName(), "Page 1");
    // The returned pointer is already in the device's list of children; the caller must not add it
    // again.
    EXPECT_EQ (touch->XgetChildren().getFirst(), page);
    auto pc = make<XHalvorinPCDevice> (pcId);
    EXPECT_NE (dynamic_cast<XControlPanelPCContainer*> (pc->XcreateDefaultChild()), nullptr);

    MiniResource resource;
    auto mini = make<XHalvorinMiniDevice> (miniId);
    auto* miniPage = dynamic_cast<XControlPanelMiniContainer*> (mini->XcreateDefaultChild());
    ASSERT_NE (miniPage, nullptr);
    // The name comes from the template's NAME attribute, where the touch panel names its first
    // page itself.
    EXPECT_EQ (miniPage->XgetName(), "Mini page");
    int kind = -1;
    juce::Array<XBaseObject*> editors;
    EXPECT_TRUE (mini->XcreateObjectEditor (nullptr, &kind, &editors));
    // The mini panel reports kind 0 with its single editor, while the touch and PC panels report
    // 1.
    EXPECT_EQ (kind, 0);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220005);
    delete editors[0];

    // No CHILD: no page, and no editor for a device without one.
    auto bare = make<XHalvorinMiniDevice> (bareMiniId);
    // Null is returned and the error logged. The editor call that follows fails for the same
    // reason, as there is no page to edit, and logs a line of its own.
    EXPECT_EQ (bare->XcreateDefaultChild(), nullptr);
    EXPECT_FALSE (bare->XcreateObjectEditor (nullptr, &kind, &editors));
    EXPECT_EQ (errors(), (Lines { "XHalvorinMiniDevice::XcreateDefaultChild: Error creating child mini panel",
                                  "XHalvorinMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device" }));
}

TEST_F (HalvorinPanelDeviceTest, AnUnmappedPanelCompilesNothing)
{
    for (int id : { touchId, pcId, miniId })
    {
        auto device = make<XHalvorinDevice> (id);
        const auto c = compile (*device);
        // Having nothing to compile is not a failure: the result is true, and only the false
        // target and status 1 tell it from a real compile.
        EXPECT_TRUE (c.result);
        EXPECT_FALSE (c.target);
        EXPECT_EQ (c.status, 1);
        int level = -1;
        juce::String message;
        EXPECT_TRUE (device->XvalidateDevice (level, message));
        EXPECT_EQ (level, 0);
    }
    // Mapped to a panel of another kind counts the same.
    auto* pc = addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (panelDeviceId, "Desk");
    // A touch device on a PC panel. The mapping succeeds by id; the compile then finds no touch
    // panel and makes no image record.
    auto touch = mapped<XHalvorinTouchDevice> (touchId, pc);
    const auto c = compile (*touch);
    EXPECT_TRUE (c.result);
    EXPECT_FALSE (c.target);
    EXPECT_EQ (c.status, 1);
    EXPECT_EQ (touch->XgetImageRecord(), nullptr);
}

TEST_F (HalvorinPanelDeviceTest, TheCompileMapsTheControlsAndCollectsTheTouchPictures)
{
    for (int id : { touchId, pcId })
    {
        // Both arms are cast to the common base because the conditional operator needs one type
        // for its two results. Adding the definition id gives each pass a panel id of its own.
        XPhysicalDevice* physical = id == touchId
            ? (XPhysicalDevice*) addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (panelDeviceId + (juce::uint64) id, "Wall")
            : (XPhysicalDevice*) addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (panelDeviceId + (juce::uint64) id, "Wall");
        auto device = mapped<XHalvorinPanelDevice> (id, physical);
        auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
        auto* control = addControl (*page);
        // The button supplies the pictures that the image record is counted for; the fake control
        // next to it only notes the tables it is given.
        auto* button = new XControlButtonComponent();
        button->XobjectInitialize();
        page->XaddChild (button);

        // The table { 7, 70 } is a marker: finding it again in the control shows that the compile
        // passed its first table down through the page.
        const auto c = compile (*device, { { 7, 70 } });
        EXPECT_TRUE (c.result);
        EXPECT_TRUE (c.target);
        EXPECT_EQ (c.targetText, "Wall");
        EXPECT_TRUE (c.online);
        EXPECT_EQ (c.kind, 0);
        // The record outlives the compile because the push takes it from the device later. It
        // carries the physical panel's id, not the definition's.
        ASSERT_NE (device->XgetImageRecord(), nullptr);
        EXPECT_EQ (device->XgetImageRecord()->XgetDeviceID(), panelDeviceId + (juce::uint64) id);
        // The touch panel takes the button's two pictures; the PC panel's record stays empty.
        EXPECT_EQ (device->XgetImageRecord()->XgetNumImages(), id == touchId ? 2 : 0) << id;
        ASSERT_EQ (control->mappedWith.size(), 1u);
        EXPECT_EQ (control->mappedWith[0], (std::map<int, juce::int64> { { 7, 70 } }));

        // After a save the controls take the save's tables.
        device->XafterProjectSave ({ { 8, 80 } }, {}, {}, {});
        ASSERT_EQ (control->mappedWith.size(), 2u);
        EXPECT_EQ (control->mappedWith[1], (std::map<int, juce::int64> { { 8, 80 } }));
    }
}

TEST_F (HalvorinPanelDeviceTest, ThePushUploadsTheDeviceElementWithItsDigest)
{
    const struct
    {
        int id;
        const char* element;
        const char* pushFile;
        // The options the page's controls must be saved with for the upload. The kinds differ only
        // in the middle value: 1 for touch, 0 for PC.
        std::tuple<bool, int, bool> options;
    } rows[] = {
        { touchId, "KANDUPANEL_TOUCH_DEVICE", "temp_PanelDevice.xml", { false, 1, true } },
        { pcId, "KANDUPANEL_PC_DEVICE", "temp_PCPanelDevice.xml", { false, 0, true } },
    };
    juce::uint64 id = panelDeviceId;
    for (const auto& row : rows)
    {
        // A new id for each pass keeps the second panel, its records and its work file apart from
        // the first.
        ++id;
        XPhysicalDevice* physical = row.id == touchId
            ? (XPhysicalDevice*) addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (id, "Wall")
            : (XPhysicalDevice*) addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (id, "Wall");
        // Taken straight after addPanel, so that it belongs to the proxy of the panel just added.
        auto& recorder = lastRecorder();
        auto device = mapped<XHalvorinPanelDevice> (row.id, physical, "Lobby");
        auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
        auto* control = new OptionsControl();
        control->XobjectInitialize();
        page->XaddChild (control);
        // Sets the flag that a successful push has to clear; without this the check on XisModified
        // below would prove nothing.
        device->XsetModifiedRecursive (true);

        // The compile must come before the push, since it makes the image record the push sends.
        ASSERT_TRUE (compile (*device).result);
        juce::Array<XProjectPhysicalDeviceInterface*> pushed;
        juce::String errorText;
        EXPECT_TRUE (device->XpushDeviceDesign (pushed, 0, 1, errorText)) << errorText;
        EXPECT_EQ (errorText, "");
        EXPECT_EQ (pushed, (juce::Array<XProjectPhysicalDeviceInterface*> { physical }));
        // Status 3 is what a completed upload leaves on the physical device; a refused one must
        // not reach it.
        EXPECT_EQ (physical->XgetCachedStatus(), 3);
        // The push lets go of both records when done, which is why each further push needs a new
        // compile.
        EXPECT_EQ (device->XgetPanelRecord(), nullptr);
        EXPECT_EQ (device->XgetImageRecord(), nullptr);
        // The name is the panel id in decimal followed by the suffix: in the first pass
        // 73588229206temp_PanelDevice.xml. The next check covers the same name without the id, so
        // no work file is left in either form.
        EXPECT_FALSE (dataFolder().getChildFile (juce::String (id) + row.pushFile).exists());
        EXPECT_TRUE (dataFolder().getChildFile ("temp_PanelDevice.xml").existsAsFile() == false);
        EXPECT_FALSE (device->XisModified());

        ASSERT_EQ (recorder.commands.size(), 1u);
        const auto& command = recorder.commands[0];
        EXPECT_EQ (command.command, 17);
        ASSERT_EQ (command.arguments.size(), 3u);
        // The arguments are panel record, image record and device name, in this order. The device
        // has already dropped the records, so they are read from the command.
        auto* panel = command.object<XHalvorinPanelConfig>();
        ASSERT_NE (panel, nullptr);
        EXPECT_NE (command.object<XHalvorinPanelImageConfig> (1), nullptr);
        EXPECT_EQ (command.arguments[2].toString(), "Lobby");
        EXPECT_EQ (panel->XgetDeviceID(), id);

        // The record holds the design file: header of type 3, the device's element.
        const std::string bytes ((const char*) panel->XgetData(), panel->XgetDataSize());
        // The string was built with an explicit size, so the search covers exactly the uploaded
        // bytes and needs no closing zero.
        EXPECT_NE (bytes.find ("XML_TYPE=\"3\""), std::string::npos) << bytes;
        EXPECT_NE (bytes.find (std::string ("\n<") + row.element + " "), std::string::npos);
        // An exit code of 0 means xmllint could parse the uploaded bytes as XML.
        EXPECT_EQ (xmllint (panel->XgetData(), panel->XgetDataSize()), 0);
        // The digest must cover exactly the bytes sent, so a change to the data after hashing
        // would show here.
        EXPECT_EQ (panel->XgetCacheRecordHash().toStdString(), md5sumOf (panel->XgetData(), panel->XgetDataSize()));
        ASSERT_FALSE (control->options.empty());
        // A control may be saved more than once on the way; the last save is the one compared.
        EXPECT_EQ (control->options.back(), row.options) << row.id;

        // Nothing compiled since: the second push has no image record.
        errorText = {};
        EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 1, errorText));
        EXPECT_EQ (errorText, XgetMessageText (68) + "Lobby\n");
        // Still one command: the missing record stops the push before it reaches the proxy.
        EXPECT_EQ (recorder.commands.size(), 1u);
    }
}

TEST_F (HalvorinPanelDeviceTest, PushFailuresAppendTheirMessages)
{
    auto unmapped = make<XHalvorinTouchDevice> (touchId, "Hall");
    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    EXPECT_FALSE (unmapped->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, notMapped ("Hall"));

    // Mapped to another kind of panel.
    auto* pc = addPanel<XHalvorinPCPhysicalDevice, FakeHalvorinPCDeviceProxy> (panelDeviceId, "Desk");
    auto wrong = mapped<XHalvorinTouchDevice> (touchId, pc, "Hall");
    errorText = {};
    EXPECT_FALSE (wrong->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, notMapped ("Hall"));
    // Neither failure may add a panel to the list, which still stands as it was created.
    EXPECT_TRUE (pushed.isEmpty());

    // The proxy refuses the command.
    auto* touch = addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (panelDeviceId + 1, "Wall");
    lastRecorder().refuses = true;
    auto refused = mapped<XHalvorinTouchDevice> (touchId, touch, "Hall");
    // Without a compile the push would stop at the missing image record and never get as far as
    // the refusing proxy.
    ASSERT_TRUE (compile (*refused).result);
    errorText = {};
    EXPECT_FALSE (refused->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (75) + "Hall\n");
    EXPECT_EQ (touch->XgetCachedStatus() == 3, false);
    // A refused upload releases the record too, so trying again takes a new compile, as done
    // below.
    EXPECT_EQ (refused->XgetImageRecord(), nullptr);

    // The design file cannot be written: a folder stands at the work file.
    lastRecorder().refuses = false;
    // Again needed because the refused push dropped the record; otherwise message 68 would hide
    // the failure meant here.
    ASSERT_TRUE (compile (*refused).result);
    // A file cannot be created where a folder of that name stands. The name has no id in front, so
    // it is the file the device saves to first.
    ASSERT_TRUE (dataFolder().getChildFile ("temp_PanelDevice.xml").createDirectory());
    errorText = {};
    EXPECT_FALSE (refused->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (74) + "Hall\n");
    EXPECT_EQ (errors().back(), "XHalvorinTouchDevice::XsaveTouchDeviceXML: Error creating temp file");
    EXPECT_EQ (refused->XgetImageRecord(), nullptr);
    // Frees the name again for whatever saves to this folder next.
    dataFolder().getChildFile ("temp_PanelDevice.xml").deleteRecursively();
}

TEST_F (HalvorinPanelDeviceTest, TheMiniPanelWritesItsRecordsAndUploadsThemWithItsElement)
{
    MiniResource resource;
    auto* physical = addPanel<XHalvorinMiniPhysicalDevice, FakeHalvorinMiniDeviceProxy> (panelDeviceId, "Mini");
    auto& recorder = lastRecorder();
    auto device = mapped<XHalvorinMiniDevice> (miniId, physical, "Desk");
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    auto* first = addControl (*page);
    auto* second = addControl (*page);

    const auto c = compile (*device);
    ASSERT_TRUE (c.result) << c.errors;
    EXPECT_TRUE (c.target);
    EXPECT_EQ (c.targetText, "Mini");
    // The mini panel has two products, the control records and the schematic, and the push needs
    // both. They are held by the device until then.
    auto* records = device->XgetMiniPanelRecord();
    auto* schematic = device->XgetSchematicRecord();
    ASSERT_NE (records, nullptr);
    ASSERT_NE (schematic, nullptr);
    EXPECT_EQ (records->XgetDeviceID(), panelDeviceId);
    EXPECT_EQ (records->XgetLength(), 128u);
    EXPECT_EQ (schematic->XgetDeviceID(), panelDeviceId);
    EXPECT_EQ (schematic->XgetPowerOnPreset(), 1000);
    // Each control on the page is asked for its record exactly once per compile.
    EXPECT_EQ (first->recordKeys.size(), 1u);
    EXPECT_EQ (second->recordKeys.size(), 1u);

    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    juce::String errorText;
    EXPECT_TRUE (device->XpushDeviceDesign (pushed, 0, 0, errorText)) << errorText;
    EXPECT_EQ (physical->XgetCachedStatus(), 3);
    EXPECT_EQ (device->XgetMiniPanelRecord(), nullptr);
    EXPECT_EQ (device->XgetSchematicRecord(), nullptr);
    // The schematic's work file also has the decimal id in front, here
    // 73588229205temp_PanelSchematic.xml, and must be gone after the push.
    EXPECT_FALSE (dataFolder().getChildFile (juce::String (panelDeviceId) + "temp_PanelSchematic.xml").exists());
    ASSERT_EQ (recorder.commands.size(), 1u);
    const auto& command = recorder.commands[0];
    EXPECT_EQ (command.command, 18);
    ASSERT_EQ (command.arguments.size(), 4u);
    // The order is records, schematic, device name and a flag; the touch and PC command has no
    // such flag.
    auto* sentRecords = command.object<XHalvorinMiniPanelConfig>();
    auto* sentSchematic = command.object<XDSPBernowSchematic> (1);
    ASSERT_NE (sentRecords, nullptr);
    ASSERT_NE (sentSchematic, nullptr);
    EXPECT_EQ (command.arguments[2].toString(), "Desk");
    // The type is checked before the value because a juce::var holding a non-zero number would
    // also convert to true.
    EXPECT_TRUE (command.arguments[3].isBool() && (bool) command.arguments[3]);

    const std::string bytes ((const char*) sentSchematic->XgetData(), sentSchematic->XgetDataSize());
    // The mini design has header type 6, as its template does, while the touch and PC designs have
    // type 3.
    EXPECT_NE (bytes.find ("XML_TYPE=\"6\""), std::string::npos) << bytes;
    EXPECT_NE (bytes.find ("\n<KANDUPANEL_MINI_DEVICE "), std::string::npos);
    EXPECT_EQ (xmllint (sentSchematic->XgetData(), sentSchematic->XgetDataSize()), 0);
    EXPECT_EQ (sentSchematic->XgetHash().toStdString(), md5sumOf (sentSchematic->XgetData(), sentSchematic->XgetDataSize()));
    // The records' digest covers the data up to 1024 bytes.
    EXPECT_EQ (sentRecords->XgetHash().toStdString(),
               md5sumOf (sentRecords->XgetData(), XHalvorinMiniPanelConfig::kDataSize, 1024));

    // No compile since: the records are missing.
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (68) + "Desk\n");
}

TEST_F (HalvorinPanelDeviceTest, MiniFailuresReleaseTheRecords)
{
    MiniResource resource;
    auto* physical = addPanel<XHalvorinMiniPhysicalDevice, FakeHalvorinMiniDeviceProxy> (panelDeviceId, "Mini");
    auto device = mapped<XHalvorinMiniDevice> (miniId, physical, "Desk");
    auto* page = static_cast<XControlPanelContainer*> (device->XcreateDefaultChild());
    auto* control = addControl (*page);

    // A refused record: status 2 and message 76; nothing kept.
    control->refuseRecords = true;
    // The fake control's refusal has to travel up through the page to the device, which fails the
    // whole compile instead of leaving that control out.
    auto c = compile (*device);
    EXPECT_FALSE (c.result);
    EXPECT_EQ (c.status, 2);
    EXPECT_EQ (c.errors, XgetMessageText (76) + "\n");
    EXPECT_EQ (device->XgetMiniPanelRecord(), nullptr);

    // Another kind of physical device.
    int status = 0;
    juce::String errorText;
    // The counted pointer keeps the record alive while the call below works with the bare pointer.
    XHalvorinMiniPanelConfig::Ptr records (new XHalvorinMiniPanelConfig());
    auto* touch = addPanel<XHalvorinTouchPhysicalDevice, FakeHalvorinTouchDeviceProxy> (panelDeviceId + 1, "Wall");
    // The compile step is called directly with a touch panel, so its own check of the kind is what
    // answers. It gives the same message as a push without a fitting panel.
    EXPECT_FALSE (device->XgenericCompileMiniPanels ({}, {}, {}, device->XgetChildren(), "Desk", touch, records.get(), status,
                                                     errorText));
    EXPECT_EQ (errorText, notMapped ("Desk"));

    // The save fails (70), then the proxy refuses (67).
    control->refuseRecords = false;
    // With the control accepting again, this compile supplies the records, so the push gets past
    // the check for them and fails at the save.
    ASSERT_TRUE (compile (*device).result);
    ASSERT_TRUE (dataFolder().getChildFile ("temp_PanelDevice.xml").createDirectory());
    juce::Array<XProjectPhysicalDeviceInterface*> pushed;
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (70) + "Desk\n");
    EXPECT_EQ (device->XgetSchematicRecord(), nullptr);
    // The folder must be gone before the last case, or that push would stop at the save again and
    // report 70 instead of 67.
    ASSERT_TRUE (dataFolder().getChildFile ("temp_PanelDevice.xml").deleteRecursively());

    auto* mini = physical;
    // lastRecorder() would not do here: the touch panel was added after the mini panel, so the
    // recorder is taken from the mini panel's own proxy.
    auto* recorder = dynamic_cast<morixtest::fakes::ProxyCommandRecorder*> (mini->XgetProxy());
    ASSERT_NE (recorder, nullptr);
    recorder->refuses = true;
    // The failed save released the records, so they have to be compiled anew before the proxy can
    // be asked at all.
    ASSERT_TRUE (compile (*device).result);
    errorText = {};
    EXPECT_FALSE (device->XpushDeviceDesign (pushed, 0, 0, errorText));
    EXPECT_EQ (errorText, XgetMessageText (67) + "Desk\n");
    EXPECT_EQ (device->XgetMiniPanelRecord(), nullptr);
}

} // namespace halvorinpaneldevicestest
