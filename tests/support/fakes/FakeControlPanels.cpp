#include "support/fakes/FakeControlPanels.h"
#include "core/util/XUtility.h"

namespace morixtest::fakes
{
    namespace
    {
        const char* const panelItemTags[] = { "FAKE_COMP" };
    }

    FakeLuaPanel::FakeLuaPanel()
    {
        XsetAcceptedChildTags (panelItemTags, 1);
    }

    bool FakeLuaPanel::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<LUA_PANEL")
            && XControlPanelContainer::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "\n</LUA_PANEL>");
    }

    juce::String FakeLuaPanel::summaryOf (const XBaseContainer& driver)
    {
        juce::String text;
        for (auto* child : driver.XgetChildren())
            if (auto* page = dynamic_cast<FakeLuaPanel*> (child))
                for (auto* item : page->XgetChildren())
                    if (auto* named = dynamic_cast<XNamedComponent*> (item))
                        text << page->XgetName() << ": " << named->XgetName() << "\n";
        return text;
    }
}
