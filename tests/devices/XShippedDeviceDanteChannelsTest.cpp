// The Dante channels of shipped devices as the user sets them up in the
// property panel: the option card of the current-family processor, chosen by
// its name, then the number of its channels from the counts the card takes;
// the Dante rows of another maker's device (a projector with one Dante input
// on its fixed master card) before and after the device it is mapped to gives
// its channel counts.
#include "core/object/XBaseObject.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDanteDevice.h"
#include "devices/XDorvanDSPDevice.h"
#include "model/XCardConnectivityComponent.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include "records/XPropertyList.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    constexpr int kDanteCountRow = 184;
    constexpr int kDanteInputsRow = 107, kDanteOutputsRow = 108;
    constexpr int kDantePointType = 2;

    class ShippedDeviceDanteChannels : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            project.reset();
            morixtest::runMessageLoopFor (10);
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }

        // The shipped model of the name, made as the library's drop makes it.
        template <class Device>
        Device* make (const char* name)
        {
            auto* definition = XDefinitionLibraryManager::getInstance()->XgetDefinition (name);
            if (definition == nullptr)
                return nullptr;
            auto* made = dynamic_cast<Device*> (XBaseObject::XcreateObject (definition->XgetID(), project.get()));
            if (made != nullptr)
                project->XaddChild (made);
            device = made;
            return made;
        }

        int danteInputs() const
        {
            int n = 0;
            for (int i = 0; i < device->XgetNumberOfInputs(); ++i)
                n += device->XgetInputPoint (i)->XgetPointType() == kDantePointType ? 1 : 0;
            return n;
        }

        std::unique_ptr<XProjectContainer> project;
        XCardConnectivityComponent* device = nullptr;
    };
}

TEST_F (ShippedDeviceDanteChannels, processor_the_channel_count_offers_every_count_of_the_card_and_sets_its_points)
{
    auto* dsp = make<XDorvanDSPDevice> ("DORVAN_569_16S");
    ASSERT_NE (dsp, nullptr);
    const int masterDante = danteInputs();
    ASSERT_TRUE (dsp->XselectDanteCard ("Dante 64x64 Card (48KHz)"));
    const int fitted = dsp->XgetDanteCount();
    EXPECT_EQ (danteInputs(), masterDante + fitted);

    XPropertyList list;
    ASSERT_TRUE (dsp->XgetPropertyList (list, true, true));
    ASSERT_TRUE (list.XisPresent (kDanteCountRow));
    const auto* row = list.XgetRow (kDanteCountRow);
    EXPECT_EQ (row->XgetValue(), juce::var (fitted));
    EXPECT_FALSE (row->XisReadOnly());
    // The card takes 1 to 64 channels: each is a choice, shown as its number.
    ASSERT_EQ (row->XgetChoiceValues().size(), 64);
    for (int n = 1; n <= 64; ++n)
    {
        EXPECT_EQ (row->XgetChoiceValues()[n - 1], n);
        EXPECT_EQ (row->XgetChoiceTexts()[n - 1], juce::String (n));
    }
    EXPECT_TRUE (row->XgetChoiceValues().contains (fitted));

    // The count chosen gives the device that many Dante channels of the card.
    for (int chosen : { 16, 64, 1 })
    {
        ASSERT_TRUE (dsp->XsetPropertyValue (kDanteCountRow, chosen)) << chosen;
        EXPECT_EQ (dsp->XgetDanteCount(), chosen);
        EXPECT_EQ (danteInputs(), masterDante + chosen) << chosen;
        XPropertyList again;
        dsp->XgetPropertyList (again, true, true);
        EXPECT_EQ (again.XgetRow (kDanteCountRow)->XgetValue(), juce::var (chosen));
    }

    // Without the option card there is no count to choose.
    ASSERT_TRUE (dsp->XselectDanteCard ("None"));
    XPropertyList none;
    dsp->XgetPropertyList (none, true, true);
    EXPECT_FALSE (none.XisPresent (kDanteCountRow));
    EXPECT_EQ (danteInputs(), masterDante);
}

TEST_F (ShippedDeviceDanteChannels, projector_the_dante_counts_of_its_fixed_card_are_shown_not_offered)
{
    auto* projector = make<XDanteDevice> ("NEC_PROJECTOR_NP_V300_X+");
    ASSERT_NE (projector, nullptr);
    ASSERT_EQ (danteInputs(), 1);
    XPropertyList list;
    ASSERT_TRUE (projector->XgetPropertyList (list, true, true));
    for (int row : { kDanteInputsRow, kDanteOutputsRow })
    {
        ASSERT_TRUE (list.XisPresent (row)) << row;
        EXPECT_TRUE (list.XgetRow (row)->XisReadOnly()) << row;
    }
    EXPECT_EQ (list.XgetRow (kDanteInputsRow)->XgetValue(), juce::var (2));    // one input: the list's second item
    EXPECT_EQ (list.XgetRow (kDanteOutputsRow)->XgetValue(), juce::var (1));   // none

    // The counts of the device it is mapped to make a card of its own, whose
    // counts the user may change.
    projector->XsetDanteChannelCounts (1, 2, 2);
    ASSERT_EQ (danteInputs(), 2);
    XPropertyList mapped;
    projector->XgetPropertyList (mapped, true, true);
    EXPECT_FALSE (mapped.XgetRow (kDanteInputsRow)->XisReadOnly());
    EXPECT_FALSE (mapped.XgetRow (kDanteOutputsRow)->XisReadOnly());
    ASSERT_TRUE (projector->XsetPropertyValue (kDanteInputsRow, 5));   // four inputs
    EXPECT_EQ (danteInputs(), 4);
}
