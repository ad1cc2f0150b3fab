// A new project from network devices that are Dante devices of other makers:
// the Dante project device of each, named, mapped, with the device's channel
// counts and channel names.
#include "ConsoleProjectFixture.h"
#include "devices/XDanteDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "model/XDeviceIOCard.h"
#include "model/XIO.h"
#include "records/XDanteDeviceID.h"

using namespace consoletest;

namespace
{
    // The point labels that are set, joined by "|".
    juce::String labelsOf (XDanteDevice& device, bool inputs)
    {
        // Null points and empty labels are skipped, so the text keeps the channel order but not
        // the channel numbers. A device with 130 inputs of which two are named gives "Mic 1|Mic
        // 128".
        juce::StringArray labels;
        const int count = inputs ? device.XgetNumberOfInputs() : device.XgetNumberOfOutputs();
        for (int i = 0; i < count; ++i)
            if (auto* point = inputs ? device.XgetInputPoint (i) : device.XgetOutputPoint (i))
                if (point->XgetLabel().isNotEmpty())
                    labels.add (point->XgetLabel());
        return labels.joinIntoString ("|");
    }
}

TEST_F (ConsoleProjectTest, a_new_project_from_network_devices_adds_their_dante_devices)
{
    using namespace morixtest::fakes;
    auto& c = start();
    // The manager is looked up after start(), as it is the started console that brings it into
    // being.
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    ASSERT_NE (manager, nullptr);

    // Builds a fake device from a text of attributes and registers it under the id. The reference
    // it returns lets the test set channel names afterwards, before the project is made.
    auto addDante = [&] (juce::uint64 id, const juce::String& attributes) -> FakeDanteDeviceProxy&
    {
        auto* record = makeDanteRecord (attributes);
        record->XsetDeviceID (id);
        auto proxy = std::make_unique<FakeDanteDeviceProxy> (record);
        auto& result = *proxy;
        // Moving the unique_ptr into proxies hands over ownership but leaves the object at its
        // address, so result stays valid.
        proxies.push_back (std::move (proxy));
        // EXPECT is used because ASSERT contains a bare return, which does not compile in a lambda
        // that returns a reference.
        EXPECT_TRUE (manager->XaddDevice (id, new XDantePhysicalDevice (&result)));
        return result;
    };
    // A model the libraries know as a Dante device (the 8-channel processor),
    // and one they do not know, with the most channels a name table holds and more.
    auto& known = addDante (0x4001, "NAME=\"Processor\" MODEL_NAME=\"YV_8\" DANTE_NUM_IN=\"8\" DANTE_NUM_OUT=\"8\"");
    known.setReceive (0, "In A", {}, 48000, false);
    known.setTransmit (7, "Out H", "Out H", 48000, true, false);
    auto& stagebox = addDante (0x4002, "NAME=\"Stagebox\" MODEL_NAME=\"SB-X\" DANTE_NUM_IN=\"130\" DANTE_NUM_OUT=\"2\"");
    // Channels count from 0 and the names from 1, so channel 127 becomes "Mic 128". The other 128
    // of the 130 inputs stay without a name and must not show up in the labels.
    for (int channel : { 0, 127 })
        stagebox.setReceive (channel, "Mic " + juce::String (channel + 1), {}, 48000, false);
    stagebox.setTransmit (1, "Monitor", "Monitor", 48000, true, false);

    juce::String output;
    // The children are compared with rows by index below, so the ids are passed in the same order
    // as the rows.
    ASSERT_TRUE (c.xnewProject ({ 0x4001, 0x4002 }, output));
    EXPECT_TRUE (output.isEmpty());
    auto* p = c.XgetProject();
    ASSERT_NE (p, nullptr);
    ASSERT_EQ (p->XgetNumChildren(), 2);

    struct Row { juce::uint64 id; const char* name; int typeId; int inputs, outputs; juce::String inLabels, outLabels; };
    // The unknown model gets type 950000 and yet has to show the counts the device reported, 130
    // and 2.
    const Row rows[] = {
        { 0x4001, "Processor", 900002, 8, 8, "In A", "Out H" },
        { 0x4002, "Stagebox", 950000, 130, 2, "Mic 1|Mic 128", "Monitor" },
    };
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.name);
        auto* device = dynamic_cast<XDanteDevice*> (p->XgetChildren()[(int) i]);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->XgetObjectID(), row.typeId);
        EXPECT_EQ (device->XgetName(), row.name);
        EXPECT_EQ (device->XgetMappedDeviceID(), row.id);
        EXPECT_NE (device->XgetMappedPhysicalDevice(), nullptr);
        auto* master = device->XgetMasterCard();
        ASSERT_NE (master, nullptr);
        // The counts are checked twice, on the master card and on the points, because a device
        // could be given one without the other.
        EXPECT_EQ (master->XgetInputCount (1), row.inputs);
        EXPECT_EQ (master->XgetOutputCount (1), row.outputs);
        EXPECT_EQ (device->XgetPointCount (2, 0), row.inputs);   // the Dante points
        EXPECT_EQ (device->XgetPointCount (2, 1), row.outputs);
        EXPECT_EQ (labelsOf (*device, true), row.inLabels);
        EXPECT_EQ (labelsOf (*device, false), row.outLabels);
        EXPECT_TRUE (device->XisModified());
    }
    // Both log texts stand for a device that was left out, so neither may appear even though the
    // project has two children.
    EXPECT_EQ (countLogged (1, "Console->xnewProject: Invalid device created! Add aborted!"), 0);
    EXPECT_EQ (countLogged (1, "Console->xnewProject: Unknown physical device type. Device NOT created!"), 0);
    // The console goes while the fake proxies are still alive, since its physical devices were
    // built on pointers to them.
    console.reset();
}
