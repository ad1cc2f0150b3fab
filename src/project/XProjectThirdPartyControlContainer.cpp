/*
 * Keeps a list of named controls, each tied to one device parameter, and saves, sorts, checks,
 * renames and removes them. The check, the rename and the removal all find their entry through one
 * search by parameter equality, so the parameter identifies an entry and the name is only its
 * label. XcanAddControl only answers whether an entry may be added; the adding is left to the
 * caller. A refused request returns false, in nearly every case with a text in the caller's
 * message.
 */
#include "project/XProjectThirdPartyControlContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "text/XLocalisedText.h"
#include <algorithm>

namespace
{
    // Registers the class with the factory while static objects are initialised, so that the
    // factory can make the list from its class key.
    const bool registeredProjectThirdPartyControlContainer = XObjectFactory::XregisterClass<XProjectThirdPartyControlContainer> (
        XClassKey::XProjectThirdPartyControlContainer);

    const char* const childTagsProjectThirdPartyControlContainer[] = { "THIRD_PARTY_CONTROL_OBJECT" };
    constexpr int editorObjectIDProjectThirdPartyControlContainer = 220014;

    enum MessageProjectThirdPartyControlContainer
    {
        // These numbers are passed to XgetMessageText, so each must match the text it stands for
        // there.
        notSupported = 270,
        alreadyExists = 271,
        deleteNotFound = 272,
        renameNotFound = 273,
        emptyName = 274,
        nameUsed = 275
    };
}

XProjectThirdPartyControlContainer::XProjectThirdPartyControlContainer()
{
    // Refers to the registration constant, which nothing else in the code reads.
    juce::ignoreUnused (registeredProjectThirdPartyControlContainer);
    XsetAcceptedChildTags (childTagsProjectThirdPartyControlContainer, 1);
}

// The opening tag is left without its closing bracket, so that the base class can go on with the
// attributes. The first failed write ends the chain and the closing tag is then not written.
bool XProjectThirdPartyControlContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue,
                                                   bool optionFlag)
{
    return XUtility::XwriteStringToStream (out, "\n<THIRD_PARTY_CONTROL")
        && XNamedContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, "\n</THIRD_PARTY_CONTROL>");
}

bool XProjectThirdPartyControlContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    auto* editor = XBaseObject::XcreateObject (editorObjectIDProjectThirdPartyControlContainer, static_cast<XBaseObject*> (first),
                                               XObjectCreator (static_cast<XBaseObject*> (this)));
    if (editor == nullptr)
        return false;
    // With an output list the caller receives the editor pointer; without one nobody would hold
    // the editor, so it is deleted here and the call still returns true.
    if (third != nullptr)
        static_cast<juce::Array<XBaseObject*>*> (third)->add (editor);
    else
        delete editor;
    return true;
}

// The list is not cleared first: entries already in it stay and the children are merged in among
// them.
void XProjectThirdPartyControlContainer::XgetSortedControls (juce::Array<XProjectThirdPartyControlComponent*>& list,
                                                             bool byName) const
{
    // A strict order, as std::is_sorted and std::upper_bound need. Names compare case-sensitively,
    // so "Zone" comes before "alarm".
    auto before = [byName] (const XProjectThirdPartyControlComponent* a, const XProjectThirdPartyControlComponent* b)
    {
        if (byName)
            return a->XgetName().compare (b->XgetName()) < 0;
        return a->XgetParameter().XgetDevicePermID() < b->XgetParameter().XgetDevicePermID();
    };
    // The place is just before the first entry the new one sorts before: in a
    // list already in order it is found by halving, in a list given out of
    // order by walking from the start.
    const bool ordered = std::is_sorted (list.begin(), list.end(), before);
    // The order is tested once, before the loop, because inserting at the upper bound keeps a
    // sorted list sorted.
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
        {
            int position = list.size();
            // With perm ids 3, 5, 5, 8 a new 5 goes to index 3, behind its equals. In the unsorted
            // list 8, 3, 5 a new 4 goes to index 0, as 4 is already below 8.
            if (ordered)
                position = (int) (std::upper_bound (list.begin(), list.end(), control, before) - list.begin());
            else
                for (int i = 0; i < list.size(); ++i)
                    if (before (control, list.getUnchecked (i)))
                    {
                        position = i;
                        break;
                    }
            list.insert (position, control);
        }
}

// Returns the first match in child order. A null parameter finds nothing, so rename and remove
// report it as an entry that was not found.
XProjectThirdPartyControlComponent* XProjectThirdPartyControlContainer::xfindControl (const XDSPParameterID* parameter) const
{
    if (parameter == nullptr)
        return nullptr;
    for (auto* child : XgetChildren())
        if (auto* control = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
            if (control->XgetParameter().XisEqual (parameter))
                return control;
    return nullptr;
}

bool XProjectThirdPartyControlContainer::XcanAddControl (const XDSPParameterID* parameter, juce::String& message) const
{
    // A null parameter and one of module type 1 get the same text.
    if (parameter == nullptr || parameter->XgetModuleType() == 1)
    {
        message = XgetMessageText (notSupported);
        return false;
    }
    if (xfindControl (parameter) != nullptr)
    {
        message = XgetMessageText (alreadyExists);
        return false;
    }
    return true;
}

bool XProjectThirdPartyControlContainer::XrenameControl (const XDSPParameterID* parameter, const juce::String& newName,
                                                         juce::String& message)
{
    auto* control = xfindControl (parameter);
    if (control == nullptr)
    {
        message = XgetMessageText (renameNotFound);
        return false;
    }
    if (newName.isEmpty())
    {
        message = XgetMessageText (emptyName);
        return false;
    }
    // Keeping the present name succeeds without marking the list modified. This comes before the
    // uniqueness test, which could otherwise count the entry's own name as taken.
    if (newName == control->XgetName())
        return true;
    // A name is free when XgetUniqueName hands it back unchanged.
    if (XgetUniqueName (newName) != newName)
    {
        message = XgetMessageText (nameUsed);
        return false;
    }
    // When the replacement itself fails, message keeps whatever the caller had in it.
    if (! control->XreplaceName (newName))
        return false;
    // A rename is a change of the list like an addition: the project must be saved.
    XmarkModified (true);
    return true;
}

bool XProjectThirdPartyControlContainer::XremoveControl (const XDSPParameterID* parameter, juce::String& message)
{
    auto* control = xfindControl (parameter);
    if (control == nullptr)
    {
        message = XgetMessageText (deleteNotFound);
        return false;
    }
    XremoveChild (control);
    return true;
}
