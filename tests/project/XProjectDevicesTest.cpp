// What the project does with its devices: the scheduler and controller roles
// of the main-family DSP devices, control-device links, the relays of the
// component model, and a project with devices written and read back.
#include "ProjectFixture.h"
#include "model/ConnectivityTestSupport.h"
#include "project/XProjectDorvanDSPRoles.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    // A network-view component with points, written as COMPONENT, for cables.
    class CabledComponent : public conntest::Conn
    {
    public:
        // The opening tag goes out without its ">", so the base class has to write the attributes
        // and close the tag before the end tag follows. The && chain stops at the first failed
        // write and returns false.
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<COMPONENT") && XConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</COMPONENT>");
        }
    };

    class ProjectDevicesTest : public ProjectFixture
    {
    protected:
        // A main-family DSP device read from its element, then added.
        FakeDorvanDSPDevice* addReadDevice (const juce::String& attributes)
        {
            auto* device = dynamic_cast<FakeDorvanDSPDevice*> (XBaseObject::XcreateObject (701008, project.get()));
            EXPECT_TRUE (device->XloadXML (*element ("<DORVAN_DSP_DEVICE DEF_ID=\"701008\" " + attributes + "/>")));
            project->XaddChild (device);
            return device;
        }
    };

    // One step of a role scenario: a device added to the project.
    struct Add
    {
        // The loop acts on readDsp and dspWithScheduler alone; the remaining kinds just say in the
        // table what the object ID stands for.
        enum Kind { dsp, dspWithScheduler, readDsp, siteMaster, console } kind;
        int objectId;
    };

    struct RoleCase
    {
        const char* name;
        std::vector<Add> steps;
        // Per DSP device in the order added: "SC" scheduler and controller,
        // "S-", "-C", "--".
        std::vector<std::string> expected;
    };
}

TEST_F (ProjectDevicesTest, roles_are_handed_out_by_the_rules)
{
    // Steps run from left to right, and expected has one entry per DSP device. In the second case
    // the lone DSP device first takes both roles, then loses the scheduler to the site master,
    // which leaves "-C"; the site master itself gets no entry.
    const RoleCase cases[] = {
        { "the first of two new devices takes both roles", { { Add::dsp, 701008 }, { Add::dsp, 701008 } }, { "SC", "--" } },
        { "a site master added afterwards clears the scheduler only",
          { { Add::dsp, 701008 }, { Add::siteMaster, 700070 } }, { "-C" } },
        { "a site master in the project keeps the scheduler away", { { Add::siteMaster, 700070 }, { Add::dsp, 701008 } }, { "-C" } },
        { "a console of the site-master kind counts as older scheduler", { { Add::console, 200005 }, { Add::dsp, 701008 } }, { "-C" } },
        { "a console of another kind does not", { { Add::console, 200001 }, { Add::dsp, 701008 } }, { "SC" } },
        { "each role only where the definition allows it",
          { { Add::dsp, 701009 }, { Add::dsp, 701010 }, { Add::dsp, 701008 } }, { "S-", "--", "-C" } },
        { "devices read from a file keep their options",
          { { Add::dsp, 701008 }, { Add::readDsp, 701008 } }, { "SC", "SC" } },
        { "a copy arriving with the scheduler on counts itself", { { Add::dspWithScheduler, 701008 } }, { "-C" } },
    };

    for (const auto& c : cases)
    {
        // A fresh project per case, because a role already held by a device from an earlier case
        // would change who gets it next.
        auto scenario = make<XProjectContainer> (130001);
        std::vector<FakeDorvanDSPDevice*> devices;
        for (const auto& step : c.steps)
        {
            auto* object = XBaseObject::XcreateObject (step.objectId, scenario.get());
            ASSERT_NE (object, nullptr) << c.name;
            // Site masters and consoles fail this cast on purpose. They are still added below, but
            // they have no flags to compare.
            if (auto* device = dynamic_cast<FakeDorvanDSPDevice*> (object))
            {
                // The options must be loaded before XaddChild, since adding is when roles are
                // handed out. This is how the second device can arrive with "SC" although the
                // first already holds both roles.
                if (step.kind == Add::readDsp)
                    ASSERT_TRUE (device->XloadXML (*element (
                        "<DORVAN_DSP_DEVICE SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\"/>")));
                // Set before the device is added, so the project already finds a scheduler when it
                // hands out the roles: the device itself. It therefore ends with "-C", not "SC".
                if (step.kind == Add::dspWithScheduler)
                    device->XsetOptionFlagB (true);
                devices.push_back (device);
            }
            scenario->XaddChild (object);
        }
        // Flags are read after the last step, because a later device can still take a role away
        // from an earlier one.
        std::vector<std::string> flags;
        // Option flag B is the scheduler and flag A the controller, so the letters come out in the
        // opposite order to the flag names.
        for (auto* d : devices)
            flags.push_back (std::string (d->XgetOptionFlagB() ? "S" : "-") + (d->XgetOptionFlagA() ? "C" : "-"));
        EXPECT_EQ (flags, c.expected) << c.name;
    }
}

TEST_F (ProjectDevicesTest, role_queries_and_clearing)
{
    // The order of adding matters here. 701009 may hold only the scheduler role, so the controller
    // role is still free for 701008, which in turn finds the scheduler taken. Each role thus sits
    // on its own device and can be queried and cleared separately.
    auto* first = addDevice<FakeDorvanDSPDevice> (701009, "Scheduler");
    auto* second = addDevice<FakeDorvanDSPDevice> (701008, "Controller");
    auto* other = addDevice<XGenericDevice> (701006, "Other");
    ASSERT_TRUE (first && second && other);
    ASSERT_TRUE (first->XgetOptionFlagB() && second->XgetOptionFlagA());

    struct Query
    {
        // 0 asks for the scheduler and 1 for the controller. Other numbers, tried here with 2 and
        // -1, have no device and give ID 0.
        int role;
        bool has;
        juce::uint16 id;
    };
    const Query queries[] = { { 0, true, first->XgetComponentID() }, { 1, true, second->XgetComponentID() }, { 2, false, 0 },
                              { -1, false, 0 } };
    for (const auto& q : queries)
    {
        EXPECT_EQ (project->XhasOptionDevice (q.role), q.has) << q.role;
        EXPECT_EQ (project->XfindOptionDevice (q.role), q.id) << q.role;
    }
    // The marked device is the one with the controller role. The cast brings the device to the
    // roles type for the comparison.
    EXPECT_EQ (project->XgetMarkedDorvanDSPDevice(), static_cast<XProjectDorvanDSPRoles*> (second));

    // Clearing marks the device that changed, and only that one.
    project->XsetModifiedRecursive (false);
    // The modified state was reset just before, so whatever is marked from here on comes from this
    // call.
    project->XclearOptionFlags (1);
    EXPECT_FALSE (second->XgetOptionFlagA());
    EXPECT_TRUE (second->XisModified());
    EXPECT_FALSE (first->XisModified());
    EXPECT_TRUE (project->XisModified());
    // The first device still has the scheduler role, yet that isn't enough to make it the marked
    // device.
    EXPECT_EQ (project->XgetMarkedDorvanDSPDevice(), nullptr);
    EXPECT_EQ (project->XfindOptionDevice (1), 0);
    EXPECT_TRUE (first->XgetOptionFlagB());

    project->XclearOptionFlags (0);
    EXPECT_FALSE (project->XhasOptionDevice (0));
    // With the scheduler role cleared and no console present, nothing counts as an older
    // scheduler; the console added next changes that without any option flag being set.
    EXPECT_FALSE (project->XhasOlderSchedulerDevice());
    addDevice<XKanduConsoleDevice> (200005, "Console");
    EXPECT_TRUE (project->XhasOlderSchedulerDevice());
}

TEST_F (ProjectDevicesTest, removing_a_control_device_unlinks_it_everywhere)
{
    auto* a = addDevice<FakeDorvanDSPDevice> (701008, "A");
    auto* b = addDevice<FakeDorvanDSPDevice> (701008, "B");
    auto* panel = addDevice<XDorvanControlDevice> (701003, "Panel");
    auto* keep = addDevice<XDorvanControlDevice> (701003, "Keep");
    ASSERT_TRUE (a && b && panel && keep);
    // Panel is linked from both DSP devices and Keep from one, so the removal has to clean up
    // several devices and still spare a link that sits beside the removed one.
    ASSERT_TRUE (a->XaddLinkedControlDevice (panel));
    ASSERT_TRUE (a->XaddLinkedControlDevice (keep));
    ASSERT_TRUE (b->XaddLinkedControlDevice (panel));
    // A second link to the same device is refused, and so is a link to a device that is no control
    // device, such as the DSP device in the next call.
    EXPECT_FALSE (b->XaddLinkedControlDevice (panel));
    EXPECT_FALSE (b->XaddLinkedControlDevice (a));
    const auto keepId = keep->XgetComponentID();

    project->XremoveChild (panel);
    // A link can be read as an ID and as a resolved device. Both views are checked, since a stale
    // entry could remain in either one.
    EXPECT_EQ (a->XgetLinkedControlIDs(), juce::Array<juce::uint16> (keepId));
    EXPECT_EQ (a->XgetLinkedControlDevices(), juce::Array<XBaseDevice*> (static_cast<XBaseDevice*> (keep)));
    EXPECT_TRUE (b->XgetLinkedControlIDs().isEmpty());
    EXPECT_TRUE (b->XgetLinkedControlDevices().isEmpty());

    // Removing a device of another kind leaves the links alone.
    project->XremoveChild (b);
    EXPECT_EQ (a->XgetLinkedControlIDs().size(), 1);
}

TEST_F (ProjectDevicesTest, linked_control_devices_resolve_after_a_load)
{
    // The linked device 7 stands before the DSP element and device 12 after it, so the load has to
    // cope with an ID whose device comes later in the text.
    const auto text = R"(<PROJECT DEF_ID="130001">
        <DORVAN_CONTROL_DEVICE DEF_ID="701003" COMP_ID="7" NAME="Panel"/>
        <DORVAN_DSP_DEVICE DEF_ID="701008" COMP_ID="2" NAME="Dsp" SCHEDULE_OPTION="TRUE" VISTAP_ID="7 12"/>
        <DORVAN_CONTROL_DEVICE DEF_ID="701003" COMP_ID="12" NAME="Late"/>
    </PROJECT>)";
    ASSERT_TRUE (project->XloadXML (*element (text)));
    auto* dsp = dynamic_cast<FakeDorvanDSPDevice*> (project->XgetChildByCompID (2));
    ASSERT_NE (dsp, nullptr);
    EXPECT_TRUE (dsp->XgetOptionFlagB());
    // No controller option is written in the element, and loading doesn't hand the free role out.
    // A new 701008 device added to an empty project would have taken both.
    EXPECT_FALSE (dsp->XgetOptionFlagA());
    // The expected order is that of VISTAP_ID, 7 and then 12.
    const juce::Array<XBaseDevice*> expected { dynamic_cast<XBaseDevice*> (project->XgetChildByCompID (7)),
                                               dynamic_cast<XBaseDevice*> (project->XgetChildByCompID (12)) };
    // Stops here if a lookup or cast failed, so that the comparison below can't be made against
    // null entries.
    ASSERT_TRUE (expected[0] != nullptr && expected[1] != nullptr);
    EXPECT_EQ (dsp->XgetLinkedControlDevices(), expected);
    // Resolving the links during a load must not count as an edit.
    EXPECT_FALSE (dsp->XisModified());
}

TEST_F (ProjectDevicesTest, relays_reach_the_dsp_device_with_the_component_id)
{
    auto* dsp = addDevice<FakeDorvanDSPDevice> (701008, "Dsp");
    auto* second = addDevice<FakeDorvanDSPDevice> (701008, "Second");
    auto* other = addDevice<XGenericDevice> (701004, "Generic");
    ASSERT_TRUE (dsp && second && other);
    // The modules that accept entries: 5 and 6 on the first device, 5 on the second. Module 9 is
    // in neither list, which the missing module step relies on.
    dsp->modules = { 5, 6 };
    second->modules = { 5 };
    const int dspId = dsp->XgetComponentID();
    const int otherId = other->XgetComponentID();

    struct Told : XProject3rdPartyConfigListener
    {
        void XthirdPartyConfigChanged() override { ++count; }
        int count = 0;
    } told;
    project->XaddProject3rdPartyConfigListener (&told);

    struct Step
    {
        const char* what;
        // Runs when the loop reaches the step, not when the table is built, so it sees what
        // earlier steps left behind. The var return lets yes/no answers and counts share one
        // table.
        std::function<juce::var()> relay;
        juce::var result;
        int notifications;   // after the step
        int count;           // entries of the first device after the step
    };
    // The steps build on each other and can't be reordered. Adding "Gain" under 0x10 and module 5
    // gives one entry; the same pair with "Level" replaces the name, so the count stays 1 but a
    // notification is sent. "Mute" makes two entries, the removal leaves one, and -1 clears the
    // rest. Refused calls and plain queries leave the notification count alone.
    const Step steps[] = {
        { "name free", [&] { return project->XrelayDeviceQuery (dspId, "Gain"); }, true, 0, 0 },
        { "add", [&] { return project->XrelayDeviceCommand (0x10, dspId, 5, "Gain"); }, true, 1, 1 },
        { "name now used", [&] { return project->XrelayDeviceQuery (dspId, "Gain"); }, false, 1, 1 },
        { "same name on the other device is free", [&] { return project->XrelayDeviceQuery (second->XgetComponentID(), "Gain"); },
          true, 1, 1 },
        { "count", [&] { return project->XrelayDeviceLookup (dspId); }, 1, 1, 1 },
        { "rename", [&] { return project->XrelayDeviceCommand (0x10, dspId, 5, "Level"); }, true, 2, 1 },
        { "name taken on the device", [&] { return project->XrelayDeviceCommand (0x11, dspId, 6, "Level"); }, false, 2, 1 },
        { "missing module", [&] { return project->XrelayDeviceCommand (0x11, dspId, 9, "Mute"); }, false, 2, 1 },
        { "second entry", [&] { return project->XrelayDeviceCommand (0x11, dspId, 6, "Mute"); }, true, 3, 2 },
        { "remove", [&] { return project->XrelayDeviceSetting (0x10, dspId, 5); }, true, 4, 1 },
        { "remove missing entry", [&] { return project->XrelayDeviceSetting (0x10, dspId, 5); }, false, 4, 1 },
        { "a device that is no DSP device", [&] { return project->XrelayDeviceCommand (0x12, otherId, 5, "X"); }, false, 4, 1 },
        { "no DSP device removes", [&] { return project->XrelayDeviceSetting (0x11, otherId, 6); }, false, 4, 1 },
        { "no DSP device counts", [&] { return project->XrelayDeviceLookup (otherId); }, 0, 4, 1 },
        { "no DSP device names", [&] { return project->XrelayDeviceQuery (otherId, "X"); }, false, 4, 1 },
        { "no device at all", [&] { return project->XrelayDeviceCommand (0x12, 999, 5, "X"); }, false, 4, 1 },
        { "remove everything of every module", [&] { return project->XrelayDeviceSetting (-1, dspId, 0); }, true, 5, 0 },
    };
    for (const auto& s : steps)
    {
        // The relay is called inside this check, so it has to come before the two checks that look
        // at its effects.
        EXPECT_EQ (s.relay(), s.result) << s.what;
        EXPECT_EQ (told.count, s.notifications) << s.what;
        EXPECT_EQ (dsp->XgetThirdPartyControlCount(), s.count) << s.what;
    }
    // The other DSP device was only asked for its names.
    EXPECT_TRUE (second->calls.empty());

    // A module inside the device reaches the project through its parents.
    auto* module = new FakeNetworkComponent();
    // Only the parent pointer is set; the module isn't added as a child of the device, so the test
    // keeps ownership through the unique_ptr.
    module->XsetParent (dsp);
    std::unique_ptr<FakeNetworkComponent> owned (module);
    EXPECT_TRUE (module->XrelayDeviceCommand (0x20, dspId, 6, "Via module"));
    // The table ended at five notifications, and this command adds the sixth.
    EXPECT_EQ (told.count, 6);
}

TEST_F (ProjectDevicesTest, control_ip_query_stops_at_the_first_device_using_the_address)
{
    // The order of adding decides the answer: Second comes before Twin, which has the same
    // address, so Second must be the one named.
    auto* first = addDevice<XGenericDevice> (701004, "First");
    auto* second = addDevice<XGenericDevice> (701004, "Second");
    auto* twin = addDevice<XGenericDevice> (701004, "Twin");
    auto* unmapped = addDevice<XGenericDevice> (701006, "NoControlMap");
    ASSERT_TRUE (first && second && twin && unmapped);
    first->XsetControlIP ("10.0.0.5");
    second->XsetControlIP ("10.0.0.6");
    twin->XsetControlIP ("10.0.0.6");
    unmapped->XsetControlIP ("10.0.0.7");

    struct Case
    {
        const char* address;
        bool used;
        const char* names;
    };
    const Case cases[] = { { "10.0.0.6", true, "Second" }, { "10.0.0.5", true, "First" }, { "10.0.0.7", false, "" },
                           { "10.0.0.9", false, "" }, { "", false, "" } };
    for (const auto& c : cases)
    {
        // A new string per case, so the empty check further down shows that an unused address
        // leaves the message untouched.
        juce::String message;
        EXPECT_EQ (project->XrelayAnyDeviceQuery (c.address, message), c.used) << c.address;
        if (c.used)
        {
            EXPECT_TRUE (message.contains (c.address)) << message;
            EXPECT_TRUE (message.contains (c.names)) << message;
            EXPECT_FALSE (message.contains ("Twin")) << message;
        }
        else
        {
            EXPECT_TRUE (message.isEmpty()) << c.address;
        }
    }
}

TEST_F (ProjectDevicesTest, project_with_devices_lists_and_logic_reads_back_to_the_same_bytes)
{
    project->XsetName ("Venue");
    // The ampersand here and the line break, tab and quotes in the note need escaping in XML, so
    // they test the writer as well as the reader.
    project->XsetCompanyName ("A & B");
    project->XsetNote ("line 1\nline 2\t\"quoted\"");
    project->XsetProjectKey (XProjectContainer::XgetPasswordHashText ("pw"));
    // This device takes both roles when added and loses the scheduler to the site master below.
    // The CONTROLLER_OPTION looked for in the text comes from it.
    auto* dsp = addDevice<FakeDorvanDSPDevice> (701008, "Main DSP");
    addDevice<FakeDorvanDSPDevice> (701009, "Second DSP");
    auto* panel = addDevice<XDorvanControlDevice> (701003, "Panel");
    addDevice<XHalvorinSMDevice> (700070, "Site");
    addDevice<XKanduConsoleDevice> (200001, "Console");
    addDevice<XGenericDevice> (701004, "Generic");
    // Both registrations are named locals so that they last to the end of the test; the copy needs
    // them to create the cables and components again while loading.
    ScopedClassRegistration cables = ScopedClassRegistration::of<conntest::AudioLink> (XClassKey::XLocalAudioLink);
    ScopedClassRegistration cabled = ScopedClassRegistration::of<CabledComponent> (XClassKey::XSystemComponent);
    // These are static and so shared by the components made here and those made when the copy
    // loads. Two outputs are needed because the cable below starts at output 1.
    conntest::Conn::layout = "II";
    conntest::Conn::outputs = 2;
    auto* rack = conntest::newConn (project.get(), 0, "Rack");
    auto* stage = conntest::newConn (project.get(), 0, "Stage");
    stage->XsetPosition (1200, 300);
    project->XaddChild (rack);
    project->XaddChild (stage);
    // The link names its ends by component ID, so both components are added first and their IDs
    // read afterwards. It runs from output 1 of Rack to input 0 of Stage.
    ASSERT_NE (rack->out (1)->XcreateNewOutputLink (rack->XgetComponentID(), 1, stage->XgetComponentID(), 0), nullptr);
    // Gives the saved DSP device a linked ID, which is what puts VISTAP_ID into the text.
    ASSERT_TRUE (dsp->XaddLinkedControlDevice (panel));
    ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (2, "Show", true));
    project->XsetPowerOnPreset (2);
    auto* schedules = project->XgetScheduleContainer();
    schedules->XaddChild (XBaseObject::XcreateObject (78103, schedules));
    auto* logic = project->XgetControlSchematic();
    logic->XaddChild (conntest::newConn (logic, 0, "Gate"));

    const auto text = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    // Comparing bytes alone would not notice a part that is left out of both saves, so the first
    // text is checked for each kind of content.
    for (auto tag : { "<DORVAN_DSP_DEVICE", "<DORVAN_CONTROL_DEVICE", "<HALVORIN_SITE_MASTER_DEVICE", "<KANDUCONSOLE_DEVICE",
                      "<GENERIC_DEVICE", "<COMPONENT", "<LA_LNK", "<PROJECT_PRESET ", "<SCHEDULE_OBJECT", "<CTL_SCHEMATIC",
                      "VISTAP_ID=", "CONTROLLER_OPTION=\"TRUE\"", "POWERON_PRESET=\"2\"" })
        EXPECT_TRUE (text.contains (tag)) << tag;

    auto copy = make<XProjectContainer> (130001);
    ASSERT_TRUE (copy->XloadXML (*element (text)));
    EXPECT_EQ (copy->XgetNumChildren(), project->XgetNumChildren());
    // Looking the component up by its original ID also checks that IDs survive the round trip.
    auto* copiedStage = dynamic_cast<conntest::Conn*> (copy->XgetChildByCompID (stage->XgetComponentID()));
    ASSERT_NE (copiedStage, nullptr);
    ASSERT_NE (copiedStage->in (0)->XgetInputLink(), nullptr);
    // The source must be the copy's own Rack; a link that still pointed into the first project
    // would fail here.
    EXPECT_EQ (static_cast<XBaseObject*> (copiedStage->in (0)->XgetInputLink()->XgetSourceComponent()),
               copy->XgetChildByCompID (rack->XgetComponentID()));
    EXPECT_EQ (written ([&] (auto& o) { return copy->XsaveXML (o, true, 0, false); }), text);
    EXPECT_EQ (copy->XgetNote(), project->XgetNote());
    // The key was set from the hash of this password, so accepting the plain text shows that the
    // key came through the file intact.
    EXPECT_TRUE (copy->XisPasswordAccepted ("pw"));
    EXPECT_FALSE (copy->XisModified());
}
