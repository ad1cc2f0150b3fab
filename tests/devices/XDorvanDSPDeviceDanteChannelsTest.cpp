// The Dante option card of the shipped current-family processor as the user
// sets it up in the property panel: the card chosen by its name, then the
// number of its channels from the counts the card takes.
#include "core/object/XBaseObject.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDorvanDSPDevice.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include "records/XPropertyList.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    constexpr int kDanteCountRow = 184;
    constexpr int kDantePointType = 2;

    class ShippedProcessorDante : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            auto* definition = XDefinitionLibraryManager::getInstance()->XgetDefinition ("DORVAN_569_16S");
            ASSERT_NE (definition, nullptr);
            dsp = dynamic_cast<XDorvanDSPDevice*> (XBaseObject::XcreateObject (definition->XgetID(), project.get()));
            ASSERT_NE (dsp, nullptr);
            project->XaddChild (dsp);
        }

        void TearDown() override
        {
            project.reset();
            morixtest::runMessageLoopFor (10);
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }

        int dantePoints() const
        {
            int n = 0;
            for (int i = 0; i < dsp->XgetNumberOfInputs(); ++i)
                n += dsp->XgetInputPoint (i)->XgetPointType() == kDantePointType ? 1 : 0;
            return n;
        }

        std::unique_ptr<XProjectContainer> project;
        XDorvanDSPDevice* dsp = nullptr;
    };
}

TEST_F (ShippedProcessorDante, the_channel_count_offers_every_count_of_the_card_and_sets_its_points)
{
    const int masterDante = dantePoints();
    ASSERT_TRUE (dsp->XselectDanteCard ("Dante 64x64 Card (48KHz)"));
    const int fitted = dsp->XgetDanteCount();
    EXPECT_EQ (dantePoints(), masterDante + fitted);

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
        EXPECT_EQ (dantePoints(), masterDante + chosen) << chosen;
        XPropertyList again;
        dsp->XgetPropertyList (again, true, true);
        EXPECT_EQ (again.XgetRow (kDanteCountRow)->XgetValue(), juce::var (chosen));
    }

    // Without the option card there is no count to choose.
    ASSERT_TRUE (dsp->XselectDanteCard ("None"));
    XPropertyList none;
    dsp->XgetPropertyList (none, true, true);
    EXPECT_FALSE (none.XisPresent (kDanteCountRow));
    EXPECT_EQ (dantePoints(), masterDante);
}
