/*
 * Answers a project device's questions from its family definition, with a fixed default when there
 * is none. Each query fetches the definition again through a cast, so a component whose definition
 * changes or is of another family needs no extra state here. Changes to the mapping or control IP
 * go to XBaseDevice first and mark the component modified only if that succeeds. The maker helpers
 * merge the user's own texts with the definition's, for the property list and for the bill of
 * materials.
 */
#include "devices/XFamilyBaseDevice.h"
#include "core/object/XPropertyListInterface.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XHalvorinDeviceDefinition.h"
#include "model/XBOMData.h"
#include "model/XCardConnectivityComponent.h"
#include "model/XModuleConnectivityComponent.h"
#include "text/XLocalisedText.h"

template <class Component, class Definition>
juce::String XFamilyBaseDevice<Component, Definition>::XgetDeviceModelName()
{
    if (auto* definition = xgetFamilyDefinition())
        return definition->XgetName();
    // The base version is named explicitly; an unqualified call would come back to this override
    // and never end.
    return XBaseDevice::XgetDeviceModelName();
}

template <class Component, class Definition>
juce::String XFamilyBaseDevice<Component, Definition>::XgetPhysicalModelName()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr ? definition->XgetPhysicalModel() : juce::String();
}

template <class Component, class Definition>
juce::String XFamilyBaseDevice<Component, Definition>::XgetProcessorName()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr ? definition->XgetProcessorName() : juce::String();
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XisFixedArchitecture()
{
    auto* definition = xgetFamilyDefinition();
    // Unlike the other yes-or-no answers, this one defaults to true: a device of unknown type
    // counts as fixed.
    return definition == nullptr || definition->XisFixedArchitecture();
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XcheckControlIPConflict (const juce::String& ipAddress,
                                                                        juce::String& message)
{
    // A device without control IP uses no address, not even the empty one.
    if (! XhasControlIP() || XgetControlIP() != ipAddress)
        return false;
    // The text is built only on a conflict, as 233, address, 234, device name, 235. When the
    // answer is false, the caller's message stays as it was.
    message = XgetMessageText (233) + ipAddress + XgetMessageText (234) + this->XgetName() + XgetMessageText (235);
    return true;
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XmapPhysicalDevice (juce::uint64 deviceId)
{
    const bool result = XBaseDevice::XmapPhysicalDevice (deviceId);
    // A mapping that was refused changes nothing, so it must not mark the project as needing a
    // save. The three methods below follow the same pattern.
    if (result)
        this->XmarkModified (true);
    return result;
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XunmapPhysicalDevice()
{
    const bool result = XBaseDevice::XunmapPhysicalDevice();
    if (result)
        this->XmarkModified (true);
    return result;
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XsetControlIP (const juce::String& ipAddress)
{
    const bool result = XBaseDevice::XsetControlIP (ipAddress);
    if (result)
        this->XmarkModified (true);
    return result;
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XclearControlIP()
{
    const bool result = XBaseDevice::XclearControlIP();
    if (result)
        this->XmarkModified (true);
    return result;
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XcanExportDesign()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr && definition->XcanExportDesign();
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XcanImportDesign()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr && definition->XcanImportDesign();
}

template <class Component, class Definition>
bool XFamilyBaseDevice<Component, Definition>::XisControlMappable()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr && definition->XisCtlMap();
}

template <class Component, class Definition>
int XFamilyBaseDevice<Component, Definition>::XgetDSPDeviceType()
{
    auto* definition = xgetFamilyDefinition();
    // 0 stands for no definition here and in the channel limits below, so a caller sees no room
    // for channels rather than an error.
    return definition != nullptr ? definition->XgetDSPType() : 0;
}

template <class Component, class Definition>
juce::uint16 XFamilyBaseDevice<Component, Definition>::XgetMaxHWChannel()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr ? definition->XgetMaxHWChannels() : 0;
}

template <class Component, class Definition>
juce::uint16 XFamilyBaseDevice<Component, Definition>::XgetMaxCPUChannel()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr ? definition->XgetMaxCPUChannels() : 0;
}

template <class Component, class Definition>
juce::uint16 XFamilyBaseDevice<Component, Definition>::XgetMaxSysChannel()
{
    auto* definition = xgetFamilyDefinition();
    return definition != nullptr ? definition->XgetMaxSysChannels() : 0;
}

template <class Component, class Definition>
void XFamilyBaseDevice<Component, Definition>::xaddMakerRows (XPropertyListInterface& list, bool flagA)
{
    auto* definition = xgetFamilyDefinition();
    // A definition that names a real maker wins over anything the user typed. The comparison is
    // exact and case-sensitive, so "unknown" would count as a maker.
    if (definition != nullptr && definition->XgetManufacturer() != "Unknown")
    {
        list.XaddProperty (20, true, definition->XgetManufacturer());
        list.XaddProperty (42, true, definition->XgetDescription());
        return;
    }
    const auto& manufacturer = this->xmanufacturer;
    const auto& model = this->xmodel;
    // The null test sits in the same condition as the text test, so the definition is read only
    // when it exists. With an empty user text and a definition saying "Unknown", the row shows
    // "Unknown"; with neither, it shows an empty text.
    list.XaddProperty (20, ! flagA, manufacturer.isNotEmpty() || definition == nullptr ? manufacturer
                                                                                       : definition->XgetManufacturer());
    list.XaddProperty (42, ! flagA, model.isNotEmpty() || definition == nullptr ? model : definition->XgetDescription());
}

template <class Component, class Definition>
void XFamilyBaseDevice<Component, Definition>::xsetMakerTexts (XBOMData& bomData)
{
    auto* definition = xgetFamilyDefinition();
    // The entry receives pointers, not copies. They refer to this device's members or to the
    // definition's texts, so both must outlive the entry's use. Here the user's text comes first
    // even when the definition names a maker, unlike in the property rows.
    bomData.manufacturer = this->xmanufacturer.isNotEmpty() || definition == nullptr ? &this->xmanufacturer
                                                                                     : &definition->XgetManufacturer();
    bomData.model = this->xmodel.isNotEmpty() || definition == nullptr ? &this->xmodel : &definition->XgetDescription();
}

// The two families' device bases.
template class XFamilyBaseDevice<XModuleConnectivityComponent, XHalvorinDeviceDefinition>;
// The method bodies live in this file, so another family needs its own line here or its calls will
// not link. Every member is built for each pair, so a definition type must offer all the getters
// used above.
template class XFamilyBaseDevice<XCardConnectivityComponent, XDorvanDeviceDefinition>;
