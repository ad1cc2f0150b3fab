// The preset button and the preset update control: defaults, following the
// project's preset names, XML, rows, clone, the editor's drop recipe, the
// web entry and pressing.
#include "ControlKindsSupport.h"
#include "panels/controls/XControlPresetComponents.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeDSPProxies.h"

using namespace controlkinds;

namespace
{
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
    // creation therefore comes back as null, and callers have to check it before use.
    std::unique_ptr<XProjectContainer> newProject()
    {
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        EXPECT_NE (project, nullptr);
        if (project != nullptr)
            EXPECT_NE (project->XgetPresetContainer(), nullptr);
        return project;
    }

    // The caller owns the button even when a parent is given. The parent matters at creation: a
    // button made inside a project is already listening to its preset container when it is
    // returned.
    std::unique_ptr<XControlPresetButtonComponent> buttonIn (XBaseObject* parent)
    {
        return std::unique_ptr<XControlPresetButtonComponent> (
            dynamic_cast<XControlPresetButtonComponent*> (XBaseObject::XcreateObject (112012, parent)));
    }

    // The own-DSP id the editor gives a dropped preset button.
    std::unique_ptr<XDSPParameterID> presetParameter (juce::int64 device = 0)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetModuleID (1);
        id->XsetModuleName ("CPU____0");
        id->XsetModuleType (7);
        id->XsetChannelID (255);
        id->XsetAuxID (0);
        id->XsetParameterNumber (0);
        id->XsetDevicePhysicalID (device);
        id->XgetPackedID();
        return id;
    }

    // The editor's drop of a project preset, done by hand: id and name from
    // the preset, the CPU module's parameter, to all devices, the drop point
    // lowered to multiples of 10.
    std::unique_ptr<XControlPresetButtonComponent> dropped (int presetId, const juce::String& name, int x, int y)
    {
        auto button = buttonIn (nullptr);
        if (button == nullptr)
            return nullptr;
        button->XsetPresetID ((juce::uint16) presetId);
        button->XsetPresetName (name);
        auto id = presetParameter();
        EXPECT_TRUE (button->XaddDSPParameterID (id));
        button->XsetToAllDevices (true);
        // Integer division drops the last digit: 137 / 10 * 10 is 130 and 93 becomes 90.
        button->XsetPosition (x / 10 * 10, y / 10 * 10);
        return button;
    }

    // Counts deliveries, not changes: JUCE merges change messages that are posted before the next
    // delivery into one callback.
    class ChangeCounter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

TEST_F (ControlKindTest, preset_button_is_made_with_its_defaults)
{
    auto button = buttonIn (nullptr);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetViewTypeID(), 501308);
    EXPECT_EQ (button->XgetPresetID(), 1000);
    EXPECT_EQ (button->XgetPresetName(), "");
    EXPECT_TRUE (button->XisAlwaysSend());
    EXPECT_FALSE (button->XisOnline());
    EXPECT_EQ (button->XgetComponentWidth(), 80);
    EXPECT_EQ (button->XgetComponentHeight(), 40);
    EXPECT_TRUE (button->XisPresetControl());
    EXPECT_EQ (button->XgetListenedPresetContainer(), nullptr);
    // The id is written even at its default of 1000, while the empty name is left out.
    EXPECT_EQ (ownAttributes (*button), " PRESET_ID=\"1000\"");

    // The update control shares the preset flag but not the button's size or its always-send
    // setting, and it adds no attributes of its own.
    auto update = made<XControlPresetUpdateComponent> (112015);
    ASSERT_NE (update, nullptr);
    EXPECT_EQ (update->XgetViewTypeID(), 501310);
    EXPECT_TRUE (update->XisPresetControl());
    EXPECT_EQ (update->XgetComponentWidth(), 60);   // the base's defaults
    EXPECT_FALSE (update->XisAlwaysSend());
    EXPECT_EQ (ownAttributes (*update), "");
}

TEST_F (ControlKindTest, preset_button_made_inside_a_project_follows_its_preset_names)
{
    auto project = newProject();
    ASSERT_NE (project, nullptr);
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (3, "Morning", false));

    // The pair differs only in the parent, so whatever separates them after the rename comes from
    // being inside the project.
    auto inside = buttonIn (project.get());
    auto outside = buttonIn (nullptr);
    ASSERT_TRUE (inside != nullptr && outside != nullptr);
    EXPECT_EQ (inside->XgetListenedPresetContainer(), presets);
    inside->XsetPresetID (3);
    outside->XsetPresetID (3);
    ChangeCounter repaints;
    inside->addChangeListener (&repaints);

    // Drops what the setup logged, so that the empty log below speaks for the rename alone.
    log.clear();
    ASSERT_TRUE (presets->XmodifyProjectPresetName (3, "Evening"));
    EXPECT_EQ (inside->XgetPresetName(), "Evening");
    EXPECT_EQ (outside->XgetPresetName(), "");   // never listens
    // The repaint request is only posted, so it has to be flushed here before the counter can be
    // read.
    inside->dispatchPendingMessages();
    EXPECT_EQ (repaints.count, 1);
    EXPECT_TRUE (log.lines().empty());

    // An id that is no project preset: the container's line and no name.
    inside->XsetPresetID (7);
    // Adding some other preset also notifies the button, and it looks up its own id, not the added
    // one. The old name "Evening" must not survive, and a single log line shows one failed lookup
    // over both steps.
    ASSERT_TRUE (presets->XaddProjectPresetData (4, "Noon", false));
    EXPECT_EQ (inside->XgetPresetName(), "");
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:7") });
    // The counter is declared after the button and so is destroyed first; left registered, the
    // button would hold a dangling listener.
    inside->removeChangeListener (&repaints);
}

TEST_F (ControlKindTest, preset_button_leaves_the_preset_listeners_when_deleted_or_out_of_its_project)
{
    auto project = newProject();
    ASSERT_NE (project, nullptr);
    auto* presets = project->XgetPresetContainer();
    ASSERT_TRUE (presets->XaddProjectPresetData (2, "A", false));

    // Deleted while the project lives on: the container must not call it.
    auto gone = buttonIn (project.get());
    // The button has to take itself off the container's list while it is destroyed. Otherwise the
    // rename that follows would call into freed memory.
    gone.reset();
    EXPECT_TRUE (presets->XmodifyProjectPresetName (2, "B"));

    // Taken out of the project: it stops following at the next change.
    auto moved = buttonIn (project.get());
    moved->XsetPresetID (2);
    EXPECT_TRUE (presets->XmodifyProjectPresetName (2, "B2"));
    EXPECT_EQ (moved->XgetPresetName(), "B2");
    // Clearing the parent does not unregister at once. The rename to "C" still reaches the button,
    // which then finds itself outside the project, lets go of the container and keeps "B2".
    moved->XsetParent (nullptr);
    EXPECT_TRUE (presets->XmodifyProjectPresetName (2, "C"));
    EXPECT_EQ (moved->XgetListenedPresetContainer(), nullptr);
    // A second change after the button has left, to show that it stays away and its name no longer
    // moves.
    EXPECT_TRUE (presets->XmodifyProjectPresetName (2, "D"));
    EXPECT_EQ (moved->XgetPresetName(), "B2");

    // The project (and its preset list) deleted before the button.
    auto survivor = buttonIn (project.get());
    ASSERT_EQ (survivor->XgetListenedPresetContainer(), presets);
    // The container goes first here, so the button's pointer must be cleared with it. A stale
    // pointer would make the button's own destruction unregister from a dead object.
    project.reset();
    EXPECT_EQ (survivor->XgetListenedPresetContainer(), nullptr);
    survivor.reset();
}

TEST_F (ControlKindTest, preset_button_xml_escapes_its_name_and_always_writes_its_id)
{
    // The id is kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464. A text that is no number
    // leaves the default 1000, whereas "0" is a valid id and is kept.
    const struct
    {
        const char* element;
        int id;
        const char* name;
        const char* written;
    } cases[] = {
        { "<COMPONENT/>", 1000, "", " PRESET_ID=\"1000\"" },
        { "<COMPONENT PRESET_ID=\"12\" PRESET_NAME=\"Talk\"/>", 12, "Talk", " PRESET_NAME=\"Talk\" PRESET_ID=\"12\"" },
        { "<COMPONENT PRESET_ID=\"0\" PRESET_NAME=\"A &quot;b&quot; &lt;c&gt; &amp;\"/>", 0, "A \"b\" <c> &",
          " PRESET_NAME=\"A &quot;b&quot; &lt;c&gt; &amp;\" PRESET_ID=\"0\"" },
        { "<COMPONENT PRESET_ID=\"70000\"/>", 70000 & 0xFFFF, "", " PRESET_ID=\"4464\"" },
        { "<COMPONENT PRESET_ID=\"x\"/>", 1000, "", " PRESET_ID=\"1000\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto button = made<XControlPresetButtonComponent> (112012, c.element);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->XgetPresetID(), c.id);
        EXPECT_EQ (button->XgetPresetName(), c.name);
        EXPECT_EQ (ownAttributes (*button), c.written);
        // Uses the full attribute set, base attributes included, to show that the escaped name
        // survives a second reading.
        auto again = made<XControlPresetButtonComponent> (112012, "<COMPONENT" + attributesOf (*button) + "/>");
        EXPECT_EQ (again->XgetPresetName(), c.name);
    }
}

TEST_F (ControlKindTest, preset_button_rows_lack_the_ui_range_and_its_clone_copies_id_and_name)
{
    auto button = made<XControlPresetButtonComponent> (112012, "<COMPONENT PRESET_ID=\"9\" PRESET_NAME=\"Late\"/>");
    auto dial = made<XControlDialComponent> (112001);
    XPropertyList buttonRows, dialRows;
    ASSERT_TRUE (button->XgetPropertyList (buttonRows, true, true));
    ASSERT_TRUE (dial->XgetPropertyList (dialRows, true, true));
    // The dial is the control sample: it has rows 23 to 25, so their absence on the button is a
    // real difference and not a probe that finds nothing.
    EXPECT_EQ (presentRows (dialRows, { 23, 24, 25 }), (std::vector<int> { 23, 24, 25 }));
    EXPECT_TRUE (presentRows (buttonRows, { 23, 24, 25 }).empty());

    auto copy = made<XControlPresetButtonComponent> (112012);
    button->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetPresetID(), 9);
    EXPECT_EQ (copy->XgetPresetName(), "Late");
    EXPECT_TRUE (log.lines().empty());

    // The dial is no preset button, so the clone is refused with one line; the log was empty up to
    // this point.
    button->XobjectClone (dial.get(), true);
    EXPECT_EQ (log.lines(), std::vector<std::string> { error ("XControlPresetButtonComponent::XobjectClone: Invalid object type!") });
}

TEST_F (ControlKindTest, dropped_preset_button_binds_the_cpu_parameter_on_every_device)
{
    auto button = dropped (5, "Evening", 137, 93);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->XgetX(), 130);
    EXPECT_EQ (button->XgetY(), 90);
    EXPECT_TRUE (button->XisToAllDevices());
    ASSERT_EQ (button->XgetNumParameterIDs(), 1);
    auto* id = dynamic_cast<XDSPBernowParameterID*> (button->XgetParameterID (0));
    ASSERT_NE (id, nullptr);
    EXPECT_EQ (id->XgetModuleName(), "CPU____0");
    EXPECT_EQ ((int) id->XgetModuleID(), 1);
    EXPECT_EQ ((int) id->XgetModuleType(), 7);
    EXPECT_EQ ((int) id->XgetChannelID(), 255);
    EXPECT_EQ ((int) id->XgetAuxID(), 0);
    EXPECT_EQ ((int) id->XgetParameterNumber(), 0);

    // Devices of DSP types 0 and 1: the older family's CPU and the current one's.
    juce::HashMap<int, juce::int64> devices;
    juce::HashMap<int, int> types;
    devices.set (1, 1);
    devices.set (2, 2748);
    types.set (1, 0);
    types.set (2, 1);
    button->XmapDeviceIDs (nullptr, &devices, nullptr, &types);
    // The single dropped id has become one id per device, and the module name follows the device
    // type: type 0 keeps "CPU____0", type 1 gets "DVNCPU_0".
    ASSERT_EQ (button->XgetNumParameterIDs(), 2);
    // Keyed by device, so the check does not depend on the order in which the ids were made.
    std::map<juce::int64, juce::String> names;
    for (int i = 0; i < 2; ++i)
        names[button->XgetParameterID (i)->XgetDevicePhysicalID()] = button->XgetParameterID (i)->XgetModuleName();
    EXPECT_EQ (names, (std::map<juce::int64, juce::String> { { 1, "CPU____0" }, { 2748, "DVNCPU_0" } }));

    // Its web entry lists both devices before the preset fields.
    button->XsetComponentID (7);
    // The second argument is the entry's index in G_objectList and comes back raised by one, 4 to
    // 5. The component id 7 supplies the object name X_7.
    const auto out = web (*button, 4);
    EXPECT_TRUE (out.ok);
    EXPECT_EQ (out.counter, 5);
    EXPECT_TRUE (out.script.startsWith ("G_objectList[4] =\n{\nobjType:\"PresetButton\", objName:\"X_7\", \n")) << out.script;
    // Device ids are written as twelve hex digits, so 2748 appears as 0x000000000ABC.
    EXPECT_TRUE (out.script.endsWith ("precision:0,\ntoAllDevice:true, deviceList:[0x000000000001, 0x000000000ABC],\n"
                                      "presetID:5, presetNameString:\"Evening\"\n\n};\n"))
        << out.script;
    EXPECT_EQ (out.html, "   <!-- Preset Button -->\n"
                         "   <div class=\"XPresetObject\" id=\"X_7_Obj\" >\n"
                         "   <div class=\"XPresetNumber\" id=\"X_7_Number\"></div>\n"
                         "   <div class=\"XPresetName\" id=\"X_7_Name\"></div>\n"
                         "   <div class=\"XPresetAction\" id=\"X_7_Action\"></div>\n   </div>\n");
}

TEST_F (ControlKindTest, preset_web_entry_escapes_the_name_and_fails_without_a_parameter)
{
    // The name goes into a JavaScript string: a quote or backslash gets a backslash in front, and
    // a line break turns into the two characters \n.
    const struct
    {
        const char* name;
        const char* field;
    } cases[] = {
        { "Plain name", "presetNameString:\"Plain name\"\n" },
        { "Say \"hi\"", "presetNameString:\"Say \\\"hi\\\"\"\n" },
        { "a\\b\nc", "presetNameString:\"a\\\\b\\nc\"\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto button = dropped (3, c.name, 0, 0);   // bound, not expanded to devices
        const auto out = web (*button);
        EXPECT_TRUE (out.ok);
        // No device line stands between precision and presetID, although the button is set to all
        // devices, because its id was never expanded.
        EXPECT_TRUE (out.script.endsWith (juce::String ("precision:0,\npresetID:3, ") + c.field + "\n};\n")) << out.script;
    }

    // With no parameter bound the entry fails: the preset fields are not written and no HTML is
    // produced.
    auto unbound = made<XControlPresetButtonComponent> (112012);
    const auto out = web (*unbound);
    EXPECT_FALSE (out.ok);
    EXPECT_EQ (out.counter, 1);
    EXPECT_FALSE (out.script.contains ("presetID"));
    EXPECT_EQ (out.html, "");
}

TEST_F (ControlKindTest, pressing_a_preset_button_sends_its_id_again_when_the_value_is_already_equal)
{
    constexpr juce::int64 device = 0x0A0B0C0D0E01;
    morixtest::fakes::ScopedFakeDSPProxies proxies;
    auto button = made<XControlPresetButtonComponent> (112012, "<COMPONENT PRESET_ID=\"5\"/>");
    auto id = presetParameter (device);
    // The proxy already holds 5, the same as the button's preset id. It is set up from the id
    // here, before the button takes that id over.
    auto* proxy = proxies.addBernow (device, *id, juce::var (5), 0);
    proxy->setOnlineAndReady (true, true);
    ASSERT_TRUE (button->XaddDSPParameterID (id));
    // Connects the bound id to the fake proxy. The button counts as online only because the proxy
    // was made online and ready beforehand.
    ASSERT_TRUE (button->xremapAllDSPProxy());
    EXPECT_TRUE (button->XisOnline());
    // Forgets what connecting recorded, so that the count below covers the two presses and nothing
    // else.
    proxy->clearRecords();

    for (int press = 0; press < 2; ++press)
        EXPECT_TRUE (button->XupdateNetworkDSPValue ((int) button->XgetPresetID()));
    const auto handed = proxy->handedValues();
    ASSERT_EQ (handed.size(), 2u);
    for (const auto& h : handed)
    {
        EXPECT_EQ ((int) h.value, 5);
        // Force is what makes the repeat go out: choosing the same preset again has to reach the
        // device even though the value has not changed.
        EXPECT_TRUE (h.force);
    }
    EXPECT_EQ (button->XgetCurrentValue(), 5);
    button->XreleaseAllDSPProxy();
}
