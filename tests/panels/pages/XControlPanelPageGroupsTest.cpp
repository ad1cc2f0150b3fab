/*
 * Exercises pages together with their surroundings: the CAN controller and web server that hold
 * them, the templates that fill them, their background pictures and the mini panel's record
 * buffer. Fake editors stand behind the factory's class keys and remember the object they were
 * made for, and served resources can replace embedded ones. Many refusals show up as a null or
 * false result plus a log line, so tests clear the log before such a call and compare the text.
 * The data folder is redirected to the test home for each test and reset afterwards.
 */
#include "PageTestSupport.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "panels/KelpoPanelContainer.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelCANContainer.h"
#include "ui/editors/XControlDisplay.h"
#include "panels/XControlPanelPages.h"
#include "panels/XProjectWebServerContainer.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeControlPanels.h"
#include "text/XLocalisedText.h"

using namespace pagetest;
using morixtest::fakes::FakeEditor;
using morixtest::fakes::ScopedClassRegistration;

// CAN pages and their controller, the embedded page templates, background
// pictures and their registration, the mini panel's record buffer, the
// editors and the control-wide operations of a page.
namespace
{
    // Named resources while the object lives, looked up before the embedded ones.
    struct ServedResources
    {
        // Keys are resource names with an underscore: "Broken_xml" answers a request for
        // "Broken.xml".
        explicit ServedResources (std::map<juce::String, std::string> served) : texts (std::move (served))
        {
            // The function captures this object and returns a pointer into its map. Map and object
            // must therefore stay in place until the destructor removes the override.
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char* {
                const auto found = texts.find (name);
                if (found == texts.end())
                    return nullptr;
                // The size comes from the stored string and does not count a closing zero.
                size = (int) found->second.size();
                return found->second.data();
            });
        }
        ~ServedResources() { XResources::XresetOverride(); }
        std::map<juce::String, std::string> texts;
    };

    class PageGroupsTest : public testing::Test
    {
    protected:
        PageGroupsTest()
        {
            // Drops what was logged before, so that a test can compare the whole log with its own
            // lines.
            log.clear();
            dataFolder = morixtest::testHome().getChildFile ("data");
            dataFolder.createDirectory();
            // This is a setting shared by the whole process. The destructor empties it again so
            // that later tests do not look into this folder.
            XSystemSettings::XgetSystemSettings().dataFolder.set (dataFolder.getFullPathName());
        }
        ~PageGroupsTest() override { XSystemSettings::XgetSystemSettings().dataFolder.set ({}); }

        LogCapture log { 1 };
        juce::File dataFolder;
        // Makes the factory return fakes for both editor keys. The editor tests can then read
        // which object was passed for editing without opening a real editor.
        ScopedClassRegistration canEditors = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XMiniControlPanelEditor);
        ScopedClassRegistration pageEditors = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XControlPanelEditor);
    };

    // The shared panel control, counting the refreshes it is asked for; it
    // can also be bound to one 3rd-party id.
    struct RefreshedControl : morixtest::fakes::FakePanelControl
    {
        // Counts the call and does nothing else, so the control needs no proxy behind it.
        void XrefreshFromProxy() override { ++refreshes; }
        void bindThirdParty()
        {
            // The kind and the cached id are set together, since a third-party control is expected
            // to have both. The cache points to the id just appended to the control's own list.
            xbindingKind = XKIND_THIRD_PARTY;
            xthirdPartyCache = static_cast<XDSP3rdPartyParameterID*> (xappendParameterID (std::make_unique<XDSP3rdPartyParameterID>()));
        }
        int refreshes = 0;
    };

    // Builds a page by hand, without a template, and gives it its bus id before it joins the
    // controller. The id has to be one that XsetBusID accepts, 0 to 15 in these tests.
    XControlPanelCANContainer* addCANPage (XCANControllerContainer& controller, int busId)
    {
        auto* page = new XControlPanelCANContainer();
        page->XobjectInitialize();
        EXPECT_TRUE (page->XsetBusID ((juce::uint8) busId));
        controller.XaddChild (page);
        return page;
    }
}

// --- CAN pages --------------------------------------------------------------------------------------------

TEST_F (PageGroupsTest, a_can_page_always_writes_its_bus_id_and_resource)
{
    // BUS_ID and RESOURCE are written even when they are 0 and empty, unlike the common settings,
    // which drop out when unset.
    const struct
    {
        const char* element;
        const char* written;
    } cases[] = {
        { "<CAN_PANEL/>", " BG_COLOR=\"transparentBlack\" SYS=\"TRUE\" BUS_ID=\"0\" RESOURCE=\"\"" },
        { "<CAN_PANEL BUS_ID=\"12\" RESOURCE=\"CAN_S4.xml\" SYS=\"TRUE\"/>", " SYS=\"TRUE\" BUS_ID=\"12\" RESOURCE=\"CAN_S4.xml\"" },
        { "<CAN_PANEL RESOURCE=\"a&quot;b&amp;c\"/>", " BUS_ID=\"0\" RESOURCE=\"a&quot;b&amp;c\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto page = made<XControlPanelCANContainer> (130024);
        // The first case is left unloaded on purpose. It shows the values of a new page, and a
        // load without BG_COLOR and SYS would clear those two, as the third case shows.
        if (juce::String (c.element) != "<CAN_PANEL/>")
            ASSERT_TRUE (load (*page, c.element));
        EXPECT_EQ (ownAttributes (*page), c.written);
    }
}

TEST_F (PageGroupsTest, the_bus_id_suffix_is_appended_once)
{
    auto page = made<XControlPanelCANContainer> (130024);
    page->XsetName ("Room");
    ASSERT_TRUE (page->XsetBusID (3));
    EXPECT_EQ (page->XgetName(), "Room (ID:3)");
    ASSERT_TRUE (page->XsetBusID (3));
    EXPECT_EQ (page->XgetName(), "Room (ID:3)");
    // A name that already carries the suffix twice has to end with it once, so existing suffixes
    // are removed before the new one is added.
    page->XsetName ("Hall (ID:5) (ID:5)");
    ASSERT_TRUE (page->XsetBusID (5));
    EXPECT_EQ (page->XgetName(), "Hall (ID:5)");
    // 16 is one above the highest id in use here. The call has to fail before it changes anything,
    // so both name and id keep their values.
    EXPECT_FALSE (page->XsetBusID (16));
    EXPECT_EQ (page->XgetName(), "Hall (ID:5)");
    EXPECT_EQ (page->XgetBusID(), 5);
}

TEST_F (PageGroupsTest, the_free_bus_id_is_the_lowest_unused_or_99)
{
    // The first gap counts, not the number after the highest id: with 0, 1 and 3 taken the answer
    // is 2, and with just 1 taken it is 0. When all of 0 to 15 are taken the answer is 99, which
    // is no valid id itself.
    const struct
    {
        std::vector<int> used;
        int free;
    } cases[] = {
        { {}, 0 }, { { 0, 1, 3 }, 2 }, { { 1 }, 0 },
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 99 },
    };
    for (const auto& c : cases)
    {
        XCANControllerContainer controller;
        for (int id : c.used)
            addCANPage (controller, id);
        EXPECT_EQ (controller.XgetFreeBusID(), c.free) << c.used.size();
    }
}

TEST_F (PageGroupsTest, specific_children_come_from_templates_and_refuse_bad_ids_and_templates)
{
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (130025, nullptr));
    ASSERT_NE (dynamic_cast<XCANControllerContainer*> (object.get()), nullptr);
    auto& controller = *dynamic_cast<XCANControllerContainer*> (object.get());
    // Creates the page, fills it from the template, names it with its bus id and adds it to the
    // controller, all in one call.
    auto* page = controller.XcreateSpecificChild ("CAN_S4K1.xml", "Lobby", 3);
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetName(), "Lobby (ID:3)");
    EXPECT_EQ (page->XgetBusID(), 3);
    EXPECT_EQ (page->XgetResource(), "CAN_S4K1.xml");
    EXPECT_EQ (page->XgetParent(), &controller);
    EXPECT_EQ (controller.XgetChildren(), juce::Array<XBaseObject*> { page });
    ASSERT_EQ (page->XgetNumChildren(), 5);
    // The templates' CONTROLLER_ID must not end up as the control id of these components, which
    // stays 0.
    for (auto* child : page->XgetChildren())
        EXPECT_EQ (dynamic_cast<XControlCANControlComponent*> (child)->XgetControlID(), 0);   // CONTROLLER_ID is not theirs
    EXPECT_TRUE (log.lines().empty());

    // One bad id with a good template, then a good id with an unknown template. Either is enough
    // to refuse the page.
    const struct
    {
        const char* resource;
        int busId;
        const char* line;
    } refusals[] = {
        { "CAN_S4.xml", 16, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :CAN_S4.xml ID :16" },
        { "Nothing.xml", 2, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :Nothing.xml ID :2" },
    };
    for (const auto& r : refusals)
    {
        log.clear();
        EXPECT_EQ (controller.XcreateSpecificChild (r.resource, "X", r.busId), nullptr);
        ASSERT_FALSE (log.lines().empty());
        // Looks at the last line alone, because a failing step inside may log its own error first.
        EXPECT_EQ (log.lines().back(), error (r.line));
        // The page from the first call is still the sole child; a refused page must not stay
        // attached.
        EXPECT_EQ (controller.XgetNumChildren(), 1);
    }

    log.clear();
    EXPECT_EQ (controller.XcreateDefaultChild(), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> {
                                error ("XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child") });
}

TEST_F (PageGroupsTest, editors_are_one_per_page_of_the_group_or_one_for_a_page)
{
    XCANControllerContainer controller;
    auto* first = addCANPage (controller, 0);
    // An ordinary child between the two pages. It must get no editor, and the editors around it
    // must keep the order of the pages.
    controller.XaddChild (new morixtest::fakes::FakeNamedComponent());
    auto* second = addCANPage (controller, 1);
    juce::Array<XBaseObject*> editors;
    int flag = 0;
    XBaseObject view;
    ASSERT_TRUE (controller.XcreateObjectEditor (&view, &flag, &editors));
    // The controller answers 1 where a single page answers 0 further down: one stands for an
    // editor per page, the other for one editor in all.
    EXPECT_EQ (flag, 1);
    ASSERT_EQ (editors.size(), 2);
    const XBaseObject* edited[] = { first, second };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (editors[i]->XgetObjectID(), 220019);
        EXPECT_EQ (dynamic_cast<FakeEditor*> (editors[i])->edited, edited[i]);
        // The array holds plain pointers and the caller owns the editors, so the test deletes
        // them.
        delete editors[i];
    }
    std::unique_ptr<XBaseObject> one (controller.XcreateObjectEditorForChild (&view, static_cast<XBaseObject*> (first)));
    ASSERT_NE (one, nullptr);
    EXPECT_EQ (one->XgetObjectID(), 220019);
    XBaseObject stranger;
    EXPECT_EQ (controller.XcreateObjectEditorForChild (&view, &stranger), nullptr);
    // Comparing the whole log shows two things: the stranger was reported, and none of the earlier
    // calls logged anything.
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XCANControllerContainer->XcreateObjectEditorForChild: Child not found!") });

    log.clear();
    auto page = made (130003);
    auto* item = new morixtest::fakes::FakeNamedComponent();
    page->XaddChild (item);
    editors.clear();
    // Starts from a value that is neither 0 nor 1, so the 0 below proves that the call wrote the
    // flag.
    flag = 5;
    ASSERT_TRUE (page->XcreateObjectEditor (&view, &flag, &editors));
    EXPECT_EQ (flag, 0);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (editors[0]->XgetObjectID(), 220008);
    EXPECT_EQ (dynamic_cast<FakeEditor*> (editors[0])->edited, page.get());
    delete editors[0];
    std::unique_ptr<XBaseObject> forItem (page->XcreateObjectEditorForChild (&view, static_cast<XBaseObject*> (item)));
    ASSERT_NE (forItem, nullptr);
    // Asking for an item of the page gives an editor for the page itself, since items are edited
    // within their page.
    EXPECT_EQ (dynamic_cast<FakeEditor*> (forItem.get())->edited, page.get());
    EXPECT_EQ (page->XcreateObjectEditorForChild (&view, &stranger), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!") });
}

// --- templates --------------------------------------------------------------------------------------

TEST_F (PageGroupsTest, every_page_template_loads_without_a_complaint)
{
    // Each template is paired with the object id of the page it is made for, and with the number
    // of children it should create.
    const struct
    {
        int objectId;
        const char* resource;
        int children;
    } cases[] = {
        { 130024, "CAN_S4K1.xml", 5 }, { 130024, "CAN_S4.xml", 4 }, { 130024, "CAN_K1.xml", 1 },
        { 210000, "MiniPanel_0.xml", 5 }, { 210001, "MiniPanel_1.xml", 1 }, { 210002, "MiniPanel_2.xml", 4 },
        { 210003, "MiniPanel_3.xml", 5 }, { 210004, "MiniPanel_4.xml", 8 }, { 210005, "MiniPanel_5.xml", 4 },
        { 130023, "KelpoPanel.xml", 32 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.resource);
        auto page = made (c.objectId);
        ASSERT_TRUE (page->XloadContainerXMLFromResource (c.resource));
        EXPECT_EQ (page->XgetNumChildren(), c.children);
        EXPECT_EQ (page->XgetContainerWidth(), 800);

        // The mini controls number from 0 and are labelled.
        int expectedId = 0;
        // Goes through the children in order and counts the mini controls alone, so other
        // components between them do not disturb the numbering. A page without mini controls
        // passes with nothing counted.
        for (auto* child : page->XgetChildren())
            if (auto* mini = dynamic_cast<XControlMiniControlComponent*> (child))
            {
                EXPECT_EQ (mini->XgetControllerID(), expectedId++);
                EXPECT_TRUE (mini->XgetLabel().startsWith ("Button ") || mini->XgetLabel().startsWith ("Dial"));
            }
    }
    // Unknown attributes or classes in a template would be logged without making the load fail, so
    // an empty log is the stricter check.
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (PageGroupsTest, the_kelpo_template_holds_32_unbound_items_in_one_column)
{
    auto page = made (130023);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("KelpoPanel.xml"));
    ASSERT_EQ (page->XgetNumChildren(), 32);
    for (int k = 0; k < 32; ++k)
    {
        auto* item = dynamic_cast<XControlKelpoControlComponent*> (page->XgetChildren()[k]);
        ASSERT_NE (item, nullptr) << k;
        EXPECT_EQ (item->XgetControllerID(), k);
        EXPECT_EQ (item->XgetLabel(), "Item " + juce::String (k + 1));
        int x, y, width, height;
        item->XgetBounds (x, y, width, height);
        // Items are 45 high and 55 apart, which leaves a gap of 10. Item 0 lies at y 10, item 1 at
        // 65 and the last, item 31, at 1715.
        EXPECT_EQ (std::vector<int> ({ x, y, width, height }), std::vector<int> ({ 10, 10 + 55 * k, 190, 45 })) << k;
        // Items come from the template without any parameter id, so they stay locked and unbound.
        EXPECT_FALSE (item->XisEditable());
        EXPECT_FALSE (item->XhasParameterIDs());
    }
}

TEST_F (PageGroupsTest, a_template_that_does_not_parse_or_lacks_the_element_names_the_class)
{
    // The first text breaks off with its elements open and cannot be parsed. The second is well
    // formed but has no element of the page's kind, so it fails one step later with another
    // message.
    ServedResources served ({ { "Broken_xml", "<BERNOW><CAN_PANEL>" }, { "Empty_xml", "<BERNOW><OTHER/></BERNOW>" } });
    const struct
    {
        int objectId;
        const char* className;
    } kinds[] = { { 130024, "XControlPanelCANContainer" }, { 130008, "XControlPanelMiniContainer" }, { 130023, "XKelpoPanelContainer" } };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.className);
        auto page = made (k.objectId);
        log.clear();
        EXPECT_FALSE (page->XloadContainerXMLFromResource ("Broken.xml"));
        ASSERT_EQ (log.lines().size(), 1u);
        // A result of 0 from rfind with start position 0 means that the line begins with the text.
        // The parser's own message follows and is left out of the comparison.
        EXPECT_EQ (log.lines()[0].rfind (error (juce::String (k.className)
                                                + "->XloadContainerXMLFromResource: Cannot Parse XML from resource:Broken.xml *** Error : "), 0),
                   0u);
        log.clear();
        EXPECT_FALSE (page->XloadContainerXMLFromResource ("Empty.xml"));
        EXPECT_EQ (log.lines(), std::vector<std::string> {
                                    error (juce::String (k.className) + "->XloadContainerXMLFromResource: Node NOT found:Empty.xml") });
    }
    // The other kinds keep the container's refusal.
    auto pc = made (130003);
    // This resource exists and loads for a CAN page, so the refusal comes from the kind of page
    // and not from the name.
    EXPECT_FALSE (pc->XloadContainerXMLFromResource ("CAN_S4.xml"));
}

// --- background pictures ------------------------------------------------------------------------------

TEST_F (PageGroupsTest, background_pictures_load_from_a_path_the_data_folder_or_a_resource)
{
    // The largest accepted picture, 2 * 1024 * 1024 bytes. One file has exactly this size and
    // another one byte more, which tests both sides of the limit.
    const auto limit = (size_t) 2097152;
    dataFolder.getChildFile ("exact.png").replaceWithData (std::string (limit, 'a').data(), limit);
    dataFolder.getChildFile ("over.png").replaceWithData (std::string (limit + 1, 'b').data(), limit + 1);
    dataFolder.getChildFile ("small.png").replaceWithText ("abc");
    const auto folder = dataFolder.getFullPathName();

    // A plain name is looked up in the data folder, and the last-but-one case shows that an
    // embedded resource serves as well. Each failure leaves the page without bytes. An oversized
    // file reached by its name gives the same text 80 with its full path as a file that does not
    // exist.
    const struct
    {
        const char* name;
        bool loaded;
        juce::String error;
        size_t size;
    } cases[] = {
        { "", false, XgetMessageText (83), 0 },
        { "small.png", true, {}, 3 },
        { "exact.png", true, {}, limit },
        { "over.png", false, XgetMessageText (80) + folder + "/over.png", 0 },
        { "DeviceResource.png", true, {}, (size_t) XResources::XgetResourceData ("DeviceResource_png").getSize() },
        { "missing.png", false, XgetMessageText (80) + folder + "/missing.png", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto page = made (130020);
        // Either answer is accepted for the empty name, as the page has no picture to begin with.
        EXPECT_TRUE (page->XsetPropertyValue (155, c.name) || juce::String (c.name).isEmpty());
        juce::String errorText;
        EXPECT_EQ (page->XloadBackgroundImage (errorText), c.loaded);
        EXPECT_EQ (errorText, c.error);
        EXPECT_EQ (page->XgetBackgroundImageData().getSize(), c.size);
        // After a failed load the picture is still due, so the mark stays. A successful load
        // clears it, and without a name there is nothing to wait for.
        EXPECT_EQ (page->XisReloadPending(), ! c.loaded && juce::String (c.name).isNotEmpty());
    }

    auto page = made (130020);
    juce::String errorText;
    const auto over = dataFolder.getChildFile ("over.png").getFullPathName();
    EXPECT_FALSE (page->XloadBackgroundImageFile (over, errorText));
    // Loaded directly by path, the oversized file is reported with its size in bytes, 2097152 + 1.
    // Loaded by name it was reported with its path.
    EXPECT_EQ (errorText, XgetMessageText (81) + "2097153");
    EXPECT_FALSE (page->XloadBackgroundImageFile ("", errorText));
    EXPECT_EQ (errorText, XgetMessageText (80));
    EXPECT_FALSE (page->XloadBackgroundImageFile (folder, errorText));   // a folder is no file
    EXPECT_EQ (errorText, XgetMessageText (80) + folder);
}

TEST_F (PageGroupsTest, registration_takes_the_background_then_the_items_in_child_order)
{
    auto page = made (130020);
    ASSERT_TRUE (load (*page, "<DORVAN_PANEL BG_IMAGE=\"back.png\" BG_IMAGE_DATA=\"3.Ojbf\"/>"));
    auto makeImage = [] (const char* element)
    {
        auto* image = dynamic_cast<XDrawingImageComponent*> (XBaseObject::XcreateObject (112101, nullptr));
        auto xml = parse (element);
        EXPECT_TRUE (image->XloadXML (*xml));
        return image;
    };
    auto* second = makeImage ("<COMPONENT IMAGE=\"b.png\" IMAGE_DATA=\"3.Ojbf\"/>");
    auto* first = makeImage ("<COMPONENT IMAGE=\"a.png\" IMAGE_DATA=\"3.Ojbf\"/>");
    // "b.png" is added before "a.png", so neither the file names nor the names of the variables
    // give the order of registration. The child order does: b.png becomes number 2 and a.png
    // number 3.
    page->XaddChild (second);
    page->XaddChild (first);

    XHalvorinPanelImageConfig::Ptr pool = new XHalvorinPanelImageConfig();
    int status = 0;
    juce::String errorText;
    EXPECT_TRUE (page->XregisterPanelImages (*pool, status, errorText));
    // All three pictures carry the same bytes and still count as three; equal content is not
    // merged.
    EXPECT_EQ (pool->XgetNumImages(), 3);
    EXPECT_EQ (page->XgetBackgroundImageName(), "PanelImage_1");
    EXPECT_EQ (second->XgetImageName(), "PanelImage_2");
    EXPECT_EQ (first->XgetImageName(), "PanelImage_3");
    // The loaded element had no SYS attribute, which reads as off, so the registration must have
    // turned the flag on.
    EXPECT_TRUE (page->XisSystemImage());
    EXPECT_EQ (status, 0);

    // A background waiting for its reload is left out.
    auto pending = made (130020);
    ASSERT_TRUE (load (*pending, "<DORVAN_PANEL BG_IMAGE_DATA=\"3.Ojbf\"/>"));
    // The edit marks the picture for reload, and setting bytes by hand does not take the mark
    // away. The page has data, but not yet that of "new.png", so it is passed over without an
    // error and keeps its name.
    ASSERT_TRUE (pending->XsetPropertyValue (155, "new.png"));
    pending->XsetBackgroundImageData (juce::MemoryBlock ("abc", 3));
    XHalvorinPanelImageConfig::Ptr other = new XHalvorinPanelImageConfig();
    EXPECT_TRUE (pending->XregisterPanelImages (*other, status, errorText));
    EXPECT_EQ (other->XgetNumImages(), 0);
    EXPECT_EQ (pending->XgetBackgroundImageName(), "new.png");
}

// --- the mini panel's record buffer ---------------------------------------------------------------------

TEST_F (PageGroupsTest, the_mini_buffer_takes_240_records_and_refuses_one_more)
{
    auto page = made<XControlPanelMiniContainer> (130008);
    int status = 0;
    juce::String errorText ("before\n");
    // With nothing to fill, the call fails with status 2 and adds its message to the text already
    // there, which is why the text starts as "before".
    EXPECT_FALSE (page->XfillHardwarePanelBuffer (nullptr, nullptr, nullptr, nullptr, nullptr, status, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, "before\nInternal Error. Code=MINI0001\n");

    for (int i = 0; i < 240; ++i)
    {
        auto* dial = dynamic_cast<XControlMiniDialComponent*> (XBaseObject::XcreateObject (113001, page.get()));
        // Declared as a pointer to the base class because XaddDSPParameterID is given this
        // variable itself, not a moved value. The parameter number i makes each record
        // recognisable in the buffer.
        std::unique_ptr<XDSPParameterID> id = std::make_unique<XDSPBernowParameterID>();
        id->XsetParameterNumber ((juce::uint8) i);
        ASSERT_TRUE (dial->XaddDSPParameterID (id));
        page->XaddChild (dial);
    }
    juce::HashMap<int, juce::int64> componentToDevice, deviceList;
    XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
    // A wrong size left from earlier use; the fill has to set the full length again.
    buffer->XsetPanelDataSize (64);   // reset by the fill
    status = 0;
    errorText.clear();
    EXPECT_TRUE (page->XfillHardwarePanelBuffer (&componentToDevice, &deviceList, nullptr, nullptr, buffer.get(), status, errorText));
    EXPECT_EQ (buffer->XgetLength(), XHalvorinMiniPanelConfig::kDataSize);
    // Each record takes 64 bytes, so the last one starts at 239 * 64 = 15296. Byte 21 within it
    // holds the low parameter number, here 239.
    EXPECT_EQ (buffer->XgetData()[239 * 64 + 21], 239);
    EXPECT_EQ (status, 0);

    // The 241st control no longer fits. The same buffer is used again, so the refusal is due to
    // the number of controls alone.
    page->XaddChild (XBaseObject::XcreateObject (113000, page.get()));
    EXPECT_FALSE (page->XfillHardwarePanelBuffer (&componentToDevice, &deviceList, nullptr, nullptr, buffer.get(), status, errorText));
    EXPECT_EQ (status, 2);
    EXPECT_EQ (errorText, XgetMessageText (76) + "\n");

    auto can = made<XControlPanelCANContainer> (130024);
    status = 0;
    // A CAN page has no such buffer to fill, so the same null arguments that fail on the mini page
    // are accepted here.
    EXPECT_TRUE (can->XfillHardwarePanelBuffer (nullptr, nullptr, nullptr, nullptr, nullptr, status, errorText));
    EXPECT_EQ (status, 0);
}

// --- control-wide operations ----------------------------------------------------------------------------

TEST_F (PageGroupsTest, lua_binding_and_flagged_refresh_reach_the_right_controls)
{
    auto page = made (130020);
    auto* generic = morixtest::fakes::addControl (*page);
    generic->bindGeneric (XControlBaseComponent::XKIND_GENERIC, 7, 1);
    auto* own = morixtest::fakes::addControl (*page);
    own->bindOwnDSP ({ 5 });
    // Moves generic bindings over to the Lua driver and gives them its protocol id. The control
    // bound to its own DSP has to keep its binding.
    page->XbindControlsToLuaDriver (4500001);
    EXPECT_EQ (generic->XgetBindingKind(), XControlBaseComponent::XKIND_LUA_DRIVER);
    EXPECT_EQ (generic->XgetGenericCache()->XgetProtocolID(), 4500001);
    EXPECT_EQ (own->XgetBindingKind(), XControlBaseComponent::XKIND_OWN_DSP);

    // Own-DSP controls: a Lua driver's pages take them, a page without a
    // device owner does not.
    std::unique_ptr<XBaseObject> driver (XBaseObject::XcreateObject (130026, nullptr));
    ASSERT_NE (dynamic_cast<XLuaDriverContainer*> (driver.get()), nullptr);
    auto luaPage = made (130027, driver.get());
    EXPECT_TRUE (luaPage->XownerAcceptsDSPControls());
    auto orphan = made (130020);
    EXPECT_FALSE (orphan->XownerAcceptsDSPControls());
    // A named component without a device definition does not count as a device owner, so the page
    // answers as if it had no parent.
    morixtest::fakes::FakeNamedComponent plain;
    auto plainOwned = made (130020, &plain);
    EXPECT_FALSE (plainOwned->XownerAcceptsDSPControls());

    // A device answers the DORVAN_CTL flag of its definition.
    morixtest::fakes::ScopedDefinitions devices (std::map<std::string, std::string> { { "BernowDorvanDeviceComponentConf_xml",
        "<DEFINITION ID=\"701900\" NAME=\"CTL\" DESC=\"controller\" DORVAN_CTL=\"TRUE\"/>\n"
        "<DEFINITION ID=\"701901\" NAME=\"AMP\" DESC=\"amplifier\" DORVAN_CTL=\"true\"/>\n" } });
    // Just the exact text "TRUE" counts; "true" in the second definition reads as off.
    const struct
    {
        int definition;
        bool accepts;
    } owners[] = { { 701900, true }, { 701901, false } };
    for (const auto& o : owners)
    {
        morixtest::fakes::FakeNamedComponent device;
        // The object id selects the definition, so this is what turns the fake into one device or
        // the other.
        device.XsetObjectID (o.definition);
        ASSERT_NE (device.XgetDefinition(), nullptr) << o.definition;
        auto owned = made (130020, &device);
        EXPECT_EQ (owned->XownerAcceptsDSPControls(), o.accepts) << o.definition;

        // A controller without a definition of its own inside that device
        // (a processor's embedded controller) answers as the device does.
        morixtest::fakes::FakeNamedComponent embedded;
        // Without a definition the embedded owner cannot answer, so the question goes on to its
        // parent.
        embedded.XsetParent (&device);
        // Confirms the starting point: if the fake had a definition, the following check would not
        // reach the parent.
        ASSERT_EQ (embedded.XgetDefinition(), nullptr);
        auto embeddedPage = made (130020, &embedded);
        EXPECT_EQ (embeddedPage->XownerAcceptsDSPControls(), o.accepts) << o.definition;
    }
    // One with a definition of its own keeps its own answer inside a device that accepts them.
    morixtest::fakes::FakeNamedComponent host;
    host.XsetObjectID (701900);
    morixtest::fakes::FakeNamedComponent inner;
    // The inner owner's definition says no while its host says yes. The nearest definition decides
    // and the search stops there.
    inner.XsetObjectID (701901);
    inner.XsetParent (&host);
    EXPECT_FALSE (made (130020, &inner)->XownerAcceptsDSPControls());
}

TEST_F (PageGroupsTest, the_control_display_is_made_for_the_page)
{
    auto page = made (130003);
    XBaseObject owner;
    std::unique_ptr<XBaseObject> display (page->XcreateControlDisplay (&owner));
    auto* typed = dynamic_cast<XControlDisplay*> (display.get());
    ASSERT_NE (typed, nullptr);
    EXPECT_EQ (typed->XgetObjectID(), 215000);
    EXPECT_EQ (typed->XgetParent(), &owner);
    // Owner and panel are two different links: the display's parent is the object passed in, while
    // the panel it shows is the page that made it.
    EXPECT_EQ (typed->XgetPanel(), static_cast<XBaseObject*> (page.get()));
}

TEST_F (PageGroupsTest, only_3rd_party_controls_and_flagged_generic_controls_are_refreshed)
{
    auto page = made (130020);
    // Adds an initialised control with its counter at 0; the page takes it as a child and the test
    // keeps a plain pointer for reading the counter.
    auto add = [&page]
    {
        auto* control = new RefreshedControl();
        control->XobjectInitialize();
        page->XaddChild (control);
        return control;
    };
    auto* thirdParty = add();
    thirdParty->bindThirdParty();
    auto* flagged = add();
    flagged->bindGeneric (XControlBaseComponent::XKIND_GENERIC, 2000001, 1);
    auto* unflagged = add();
    unflagged->bindGeneric (XControlBaseComponent::XKIND_GENERIC, 2000001, 1);
    auto* luaFlagged = add();
    luaFlagged->bindGeneric (XControlBaseComponent::XKIND_LUA_DRIVER, 4500001, 1);
    auto* own = add();
    own->bindOwnDSP ({ 5 });
    auto* unbound = add();
    // A child that is no control at all; the walk over the children has to pass over it.
    page->XaddChild (new morixtest::fakes::FakeNamedComponent());
    // The Lua control gets the flag too. That it is still not refreshed shows that the binding
    // kind is checked as well as the flag.
    for (auto* control : { flagged, luaFlagged })
        dynamic_cast<XDSPGenericParameterID*> (control->XgetFirstParameterID())->XsetRefreshNeeded (true);

    XControlPanelContainer::XrefreshFlaggedControls (*page);
    // Collects the counters in the order the controls were added, so one comparison covers both
    // those refreshed once and those left alone.
    const std::vector<int> refreshes { thirdParty->refreshes, flagged->refreshes, unflagged->refreshes,
                                       luaFlagged->refreshes, own->refreshes, unbound->refreshes };
    EXPECT_EQ (refreshes, (std::vector<int> { 1, 1, 0, 0, 0, 0 }));
}

// --- the web server -------------------------------------------------------------------------------------

TEST_F (PageGroupsTest, the_web_server_makes_web_pages_and_one_editor_per_page)
{
    XProjectWebServerContainer server;
    // XcreateDefaultChild adds the new page to the server itself, so the test must not add it
    // again.
    auto* first = dynamic_cast<XControlPanelWebContainer*> (server.XcreateDefaultChild());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->XgetObjectID(), 130015);
    EXPECT_EQ (first->XgetParent(), &server);
    server.XaddChild (new morixtest::fakes::FakeNamedComponent());
    auto* second = server.XcreateDefaultChild();
    // Two web pages and the plain component between them. The component counts as a child but gets
    // no editor below.
    EXPECT_EQ (server.XgetNumChildren(), 3);
    EXPECT_TRUE (log.lines().empty());

    juce::Array<XBaseObject*> editors;
    int flag = 0;
    XBaseObject view;
    ASSERT_TRUE (server.XcreateObjectEditor (&view, &flag, &editors));
    EXPECT_EQ (flag, 1);
    ASSERT_EQ (editors.size(), 2);
    // The pages in the order they were added, which the editors must follow.
    const XBaseObject* edited[] = { first, second };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (editors[i]->XgetObjectID(), 220013);
        EXPECT_EQ (dynamic_cast<FakeEditor*> (editors[i])->edited, edited[i]);
        delete editors[i];
    }
    std::unique_ptr<XBaseObject> one (server.XcreateObjectEditorForChild (&view, second));
    ASSERT_NE (one, nullptr);
    EXPECT_EQ (one->XgetObjectID(), 220013);
    EXPECT_EQ (dynamic_cast<FakeEditor*> (one.get())->edited, second);
    XBaseObject stranger;
    // An object that is not among the server's children gives null and one log line. As the log
    // was empty before, that line is the whole log.
    EXPECT_EQ (server.XcreateObjectEditorForChild (&view, &stranger), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!") });

    // Without a web page class nothing is added.
    log.clear();
    ScopedClassRegistration pages = ScopedClassRegistration::of<XControlPanelWebContainer> (XClassKey::XControlPanelWebContainer);
    // With an empty constructor under the class key the factory can no longer make a web page.
    XObjectFactory::XregisterConstructor (XClassKey::XControlPanelWebContainer, {});
    EXPECT_EQ (server.XcreateDefaultChild(), nullptr);
    // The count is the same as before, so the failed attempt has left no child behind.
    EXPECT_EQ (server.XgetNumChildren(), 3);
    ASSERT_FALSE (log.lines().empty());
    EXPECT_EQ (log.lines().back(), error ("XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel"));
}
