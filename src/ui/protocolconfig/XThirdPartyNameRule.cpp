/*
 * Checks a typed name in a fixed order, emptiness, characters, then length, and stops at the first
 * failure, so message holds one reason at most.
 */
#include "ui/protocolconfig/XThirdPartyNameRule.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"

bool XcheckThirdPartyControlName (const juce::String& name, bool emptyRefused, juce::String& message)
{
    message.clear();
    if (name.isEmpty())
    {
        if (! emptyRefused)
            return true;
        message = XgetMessageText (XThirdPartyNameRule::XEMPTY_MESSAGE);
        return false;
    }
    juce::String found;
    // The search returns false when it did find forbidden characters. A name that is also too long
    // gets this message, not the length one.
    if (! XUtility::XfindForbiddenCharacters (name, found))
    {
        message = XgetMessageText (XThirdPartyNameRule::XCHARACTER_MESSAGE) + found;
        return false;
    }
    if (name.length() > XThirdPartyNameRule::XMAX_LENGTH)
    {
        message = XgetMessageText (XThirdPartyNameRule::XLENGTH_MESSAGE);
        return false;
    }
    return true;
}
