/*
 * Loads a small set of definitions and turns the component trees built from them into text lines
 * and pointers that tests can compare. The definition strings are keyed by name in the definitions
 * member, which exists before SetUp runs; SetUp then adds three Lua drivers in different install
 * states. The display is built only in make(), so a test can change settings or the edition before
 * calling it. The tree helpers work from a given item downwards, and the items they return still
 * belong to the tree.
 */
#pragma once
// A small definition library with one definition per rule of the component
// library, loaded by the definition library manager, and the helpers the
// library tests read the trees with.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/lua/XLuaDriverInstallState.h"
#include "project/XProjectPresetContainer.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeModelObjects.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XComponentSelectionDisplay.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace librarytest
{
    using morixtest::fakes::ScopedDefinitions;
    using Tree = XComponentSelectionDisplay::XTree;

    // One definition per rule the library applies.
    const std::string devices =
        R"(<DEFINITION ID="701100" NAME="Amp One" CAT1="Bernow" CAT2="AMPLIFIER" MANUFACTURER="Bernow"/>
           <DEFINITION ID="701101" NAME="Hidden Flag" HIDDEN="TRUE" CAT1="Bernow"/>
           <DEFINITION ID="701102" NAME="Hidden Cat1" CAT1="HIDDEN"/>
           <DEFINITION ID="701103" NAME="Hidden Cat2" CAT1="Bernow" CAT2="HIDDEN"/>
           <DEFINITION ID="701104" NAME="Super Thing" CAT1="SUPER_USER" CAT2="MIC"/>
           <DEFINITION ID="701105" NAME="Euro Box" CAT1="Bernow" REGION="Europe North_America"/>
           <DEFINITION ID="701106" NAME="Asia Box" CAT1="Bernow" REGION="Asia_Pacific China"/>
           <DEFINITION ID="701107" NAME="World Box" CAT1="Bernow" REGION="All"/>
           <DEFINITION ID="701108" NAME="Oem Pair" CAT1="Bernow" OEM="OEM1 OEM2"/>
           <DEFINITION ID="701109" NAME="Bernow Only" CAT1="Bernow" OEM="Bernow"/>
           <DEFINITION ID="701110" NAME="Firm Amp" CAT1="Lumora" CAT2="AMPLIFIER"/>
           <DEFINITION ID="701111" NAME="Generic Dev" CAT1="GENERIC"/>
           <DEFINITION ID="701112" NAME="Drawn Dev" CAT1="DRAWING_ELEMENTS"/>
           <DEFINITION ID="701113" NAME="Oem Drawing" CAT1="IMAGE_ELEMENTS" OEM="OEM1"/>
           <DEFINITION ID="701114" NAME="Conf Unit" CAT1="CONFERENCING"/>
           <DEFINITION ID="701115" NAME="Conf Mic" CAT1="CONFERENCING" CAT2="MIC"/>
           <DEFINITION ID="701116" NAME="Odd Dev" CAT1="Zeta Things"/>
           <DEFINITION ID="701117" NAME="Bare Dev"/>
           <DEFINITION ID="701118" NAME="Own Made" CAT1="USER_DEFINED"/>
           <DEFINITION ID="701120" NAME="Drv Missing" CAT1="Bernow" CTL_DRIVER_TYPE="1" CTL_PCOL="4000001"/>
           <DEFINITION ID="701121" NAME="Drv Busy" CAT1="Bernow" CTL_DRIVER_TYPE="1" CTL_PCOL="4000002"/>
           <DEFINITION ID="701122" NAME="Drv Ready" CAT1="Bernow" CTL_DRIVER_TYPE="1" CTL_PCOL="4000003"/>)";

    const std::string systemComponents =
        R"(<DEFINITION ID="70100" NAME="Speaker Sym" CAT1="SPEAKER"/>
           <DEFINITION ID="70101" NAME="Line Shape" CAT1="DRAWING_ELEMENTS"/>)";

    // The filters share a category: C and D tie on order 2, A has 5, and B has 4294967295, the
    // largest unsigned 32-bit value, which a signed 32-bit read would turn into -1 and sort first.
    // The category names mix cases: ignoring case gives Alpha, beta, DELAYS, FILTERS, while
    // comparing raw characters puts beta last.
    const std::string dspModules =
        R"(<DEFINITION ID="800100" NAME="Filter A" CAT1="FILTERS" DISPLAY_ORDER="5"/>
           <DEFINITION ID="800101" NAME="Filter B" CAT1="FILTERS" DISPLAY_ORDER="4294967295"/>
           <DEFINITION ID="800102" NAME="Filter C" CAT1="FILTERS" DISPLAY_ORDER="2"/>
           <DEFINITION ID="800103" NAME="Filter D" CAT1="FILTERS" DISPLAY_ORDER="2"/>
           <DEFINITION ID="800104" NAME="Old Delay" CAT1="DELAYS" OBSOLETE="TRUE"/>
           <DEFINITION ID="800105" NAME="Beta Mod" CAT1="beta"/>
           <DEFINITION ID="800106" NAME="Alpha Mod" CAT1="Alpha"/>
           <DEFINITION ID="800107" NAME="Delay A" CAT1="DELAYS"/>)";

    const std::string ctlModules = R"(<DEFINITION ID="850100" NAME="And Gate" CAT1="CTL_LOGICS"/>)";
    // "Dial" and "DIAL" differ only in case, so a search for either shows whether case counts;
    // Push Toggle contains neither.
    const std::string controls =
        R"(<DEFINITION ID="110100" NAME="Volume Dial" CAT1="DIALS" MANUFACTURER="Bernow"/>
           <DEFINITION ID="110101" NAME="Gain DIAL" CAT1="DIALS"/>
           <DEFINITION ID="110102" NAME="Push Toggle" CAT1="TOGGLES"/>)";
    const std::string thirdPartyControls = R"(<DEFINITION ID="130100" NAME="Ext Relay" CAT1="3RD_PARTY_CONTROL"/>)";
    const std::string genericControls = R"(<DEFINITION ID="140100" NAME="Gen Knob" CAT1="CONTROLS"/>)";

    // Branches as "[text]" ("[text]*" when open), leaves as their text, two
    // blanks deeper per level.
    inline void outline (juce::TreeViewItem& item, std::vector<std::string>& lines, const std::string& indent)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            auto* child = item.getSubItem (i);
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (child))
            {
                lines.push_back (indent + "[" + branch->XgetName().toStdString() + "]" + (branch->isOpen() ? "*" : ""));
                // Closed branches are walked as well. An open FILTERS holding Filter A gives
                // "[FILTERS]*" and then "  Filter A"; a closed one differs only by the missing
                // star.
                outline (*branch, lines, indent + "  ");
            }
            else if (auto* leaf = dynamic_cast<XTreeLeafItem*> (child))
                lines.push_back (indent + leaf->XgetName().toStdString());
        }
    }

    // The root itself is not listed, and a null root gives an empty result.
    inline std::vector<std::string> outline (juce::TreeViewItem* root)
    {
        std::vector<std::string> lines;
        if (root != nullptr)
            outline (*root, lines, "");
        return lines;
    }

    inline bool contains (const std::vector<std::string>& lines, const std::string& text)
    {
        // Matches any part of a line, so indent, brackets and star do not get in the way: "Delay"
        // is found in both "Old Delay" and "Delay A". An empty text matches as soon as there is
        // one line.
        return std::any_of (lines.begin(), lines.end(), [&] (const std::string& l) { return l.find (text) != std::string::npos; });
    }

    inline std::vector<std::string> searchTexts (const XComponentSelectionDisplay& d, Tree tree)
    {
        std::vector<std::string> texts;
        for (auto& leaf : d.XgetSearchList (tree))
            texts.push_back (leaf->XgetName().toStdString());
        return texts;
    }

    // Searches depth first for the exact name, so of two leaves with the same name the one higher
    // up in the outline is returned. The result is null when there is none.
    inline XTreeLeafItem* leafNamed (juce::TreeViewItem& item, const juce::String& name)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            auto* child = item.getSubItem (i);
            if (auto* leaf = dynamic_cast<XTreeLeafItem*> (child); leaf != nullptr && leaf->XgetName() == name)
                return leaf;
            // Every child is searched, not only branches, so a leaf below another kind of item is
            // found here although outline() would leave it out.
            if (auto* found = leafNamed (*child, name))
                return found;
        }
        return nullptr;
    }

    // The kind and object a leaf drags (the payload held while it is read).
    inline std::pair<int, void*> dragOf (XTreeLeafItem& leaf)
    {
        // Kept in a local because data is a plain pointer obtained from it; the kind and the
        // object pointer are copied out before it is destroyed.
        const auto description = leaf.getDragSourceDescription();
        auto* data = XDragAndDropData::XfromVar (description);
        return data != nullptr ? std::pair<int, void*> { data->XgetKind(), data->XgetObject() }
                               : std::pair<int, void*> { -1, nullptr };
    }

    // A direct child branch of the text, or null.
    inline XTreeBranchItem* childNamed (juce::TreeViewItem& item, const juce::String& name)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (item.getSubItem (i)); branch != nullptr && branch->XgetName() == name)
                return branch;
        return nullptr;
    }

    // Unlike childNamed, this looks at all levels, going down through branches only. A branch is
    // searched to the bottom before its next sibling, so a match nested in the first branch wins
    // over a direct child further on.
    inline XTreeBranchItem* branchNamed (juce::TreeViewItem& item, const juce::String& name)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* branch = dynamic_cast<XTreeBranchItem*> (item.getSubItem (i)))
            {
                if (branch->XgetName() == name)
                    return branch;
                if (auto* found = branchNamed (*branch, name))
                    return found;
            }
        return nullptr;
    }

    class LibraryTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            XSystemSettings::XresetSystemSettings();
            XSystemSettings::XgetSystemSettings().dataFolder.set (morixtest::testHome().getFullPathName());
            XUtility::XsetEditionIndex (XUtility::kThisEdition);
            auto* manager = XDefinitionLibraryManager::getInstance();
            ASSERT_NE (manager, nullptr);
            // The ids are the CTL_PCOL values used in devices. 4000001 gets neither file nor mark
            // (Drv Missing), 4000002 is marked as being installed after the loop (Drv Busy), and
            // 4000003 gets a driver file (Drv Ready).
            for (auto [id, flag] : { std::pair<int, bool> { 4000001, false }, { 4000002, false }, { 4000003, true } })
            {
                const auto element = juce::parseXML ("<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"Driver "
                                                     + juce::String (id) + "\" DESC=\"About " + juce::String (id) + "\" CAT1=\"Bernow\"/>");
                // Written before the definition is loaded, so the file is already there when the
                // library takes in the driver.
                if (flag)
                    writeDriverFile (id);
                ASSERT_TRUE (manager->XgetLuaDriverLibrary().XreloadComponentDefinition (element.get()));
            }
            XLuaDriverInstallState::XsetDriverBeingInstalled (4000002, true);
        }

        void TearDown() override
        {
            display.reset();
            // The install mark, the driver definitions, the edition and the settings are shared
            // state that outlives the fixture, so they are put back for the next test. The display
            // is gone by then and cannot be left showing cleared drivers.
            XLuaDriverInstallState::XsetDriverBeingInstalled (4000002, false);
            XDefinitionLibraryManager::getInstance()->XgetLuaDriverLibrary().XclearDefinitions();
            XUtility::XsetEditionIndex (XUtility::kThisEdition);
            XSystemSettings::XresetSystemSettings();
        }

        static void writeDriverFile (int id)
        {
            // The folder is made first, as the file cannot be written into a missing one. Existing
            // content is replaced, so a repeated call leaves the same file.
            const juce::File file (XLuaDeviceDriverDefinition::XgetDriverFilePath (id));
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("<?xml version=\"1.0\"?>\n<BERNOW>\n<BERNOW_HEADER XML_TYPE=\"15\"/>\n</BERNOW>\n");
        }

        XComponentSelectionDisplay& make()
        {
            // A second call builds the new display and then destroys the old one, so references
            // and tree items from the first call are no longer valid.
            display = std::make_unique<XComponentSelectionDisplay>();
            display->setSize (250, 500);
            return *display;
        }

        // Being a member, this is in place before SetUp and stays until after TearDown. The Lua
        // drivers are not part of it; SetUp loads them one by one.
        ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDorvanDeviceComponentConf_xml", devices },
            { "BernowSystemComponentConf_xml", systemComponents },
            { "BernowDSPComponentConf_xml", dspModules },
            { "BernowCTLComponentConf_xml", ctlModules },
            { "BernowControlComponentConf_xml", controls },
            { "Bernow3rdPartyControlComponentConf_xml", thirdPartyControls },
            { "BernowGenericControlComponentConf_xml", genericControls } } };
        std::unique_ptr<XComponentSelectionDisplay> display;
    };
}

