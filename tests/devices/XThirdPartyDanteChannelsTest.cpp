// The Dante channel rows of another maker's device from the shipped library
// (a projector with one Dante input on its fixed master card) before and
// after the device it is mapped to gives its channel counts.
#include "core/object/XBaseObject.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDanteDevice.h"
#include "model/XIO.h"
#include "project/XProjectContainer.h"
#include "records/XPropertyList.h"
#include "support/TestMessageLoop.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    constexpr int kDanteInputsRow = 107, kDanteOutputsRow = 108;
    constexpr int kDantePointType = 2;

    class ShippedDanteProjector : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries());
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            auto* definition = XDefinitionLibraryManager::getInstance()->XgetDefinition ("NEC_PROJECTOR_NP_V300_X+");
            ASSERT_NE (definition, nullptr);
            device = dynamic_cast<XDanteDevice*> (XBaseObject::XcreateObject (definition->XgetID(), project.get()));
            ASSERT_NE (device, nullptr);
            project->XaddChild (device);
        }

        void TearDown() override
        {
            project.reset();
            morixtest::runMessageLoopFor (10);
            XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        }

        int danteInputs() const
        {
            int n = 0;
            for (int i = 0; i < device->XgetNumberOfInputs(); ++i)
                n += device->XgetInputPoint (i)->XgetPointType() == kDantePointType ? 1 : 0;
            return n;
        }

        std::unique_ptr<XProjectContainer> project;
        XDanteDevice* device = nullptr;
    };
}

TEST_F (ShippedDanteProjector, the_dante_counts_of_its_fixed_card_are_shown_not_offered)
{
    ASSERT_EQ (danteInputs(), 1);
    XPropertyList list;
    ASSERT_TRUE (device->XgetPropertyList (list, true, true));
    for (int row : { kDanteInputsRow, kDanteOutputsRow })
    {
        ASSERT_TRUE (list.XisPresent (row)) << row;
        EXPECT_TRUE (list.XgetRow (row)->XisReadOnly()) << row;
    }
    EXPECT_EQ (list.XgetRow (kDanteInputsRow)->XgetValue(), juce::var (2));    // one input: the list's second item
    EXPECT_EQ (list.XgetRow (kDanteOutputsRow)->XgetValue(), juce::var (1));   // none

    // The counts of the device it is mapped to make a card of its own, whose
    // counts the user may change.
    device->XsetDanteChannelCounts (1, 2, 2);
    ASSERT_EQ (danteInputs(), 2);
    XPropertyList mapped;
    device->XgetPropertyList (mapped, true, true);
    EXPECT_FALSE (mapped.XgetRow (kDanteInputsRow)->XisReadOnly());
    EXPECT_FALSE (mapped.XgetRow (kDanteOutputsRow)->XisReadOnly());
    ASSERT_TRUE (device->XsetPropertyValue (kDanteInputsRow, 5));   // four inputs
    EXPECT_EQ (danteInputs(), 4);
}
