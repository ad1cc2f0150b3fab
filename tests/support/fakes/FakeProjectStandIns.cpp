/*
 * Saves the fake component as the base class's XML between a hand-written opening tag, left
 * without its bracket, and closing tag, stopping at the first failed write.
 */
#include "support/fakes/FakeProjectStandIns.h"
#include "core/util/XUtility.h"

namespace morixtest::fakes
{
    void FakeNetworkComponent::XobjectInitialize()
    {
        XNamedComponent::XobjectInitialize();
        xsetObjectKindBits (0x1);
    }

    bool FakeNetworkComponent::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<COMPONENT")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "\n</COMPONENT>");
    }
}
