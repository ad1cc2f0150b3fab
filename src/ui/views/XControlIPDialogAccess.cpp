/*
 * Holds one set of function pointers through which the views reach a dialog they do not include.
 * Registration copies a set over the current one, so the latest wins, and the accessors test their
 * pointer before calling it.
 */
#include "ui/views/XControlIPDialogAccess.h"

namespace
{
    XControlIPDialog& registeredDialog()
    {
        // Built on first call, so a registration made while another source's statics are
        // initialised finds it ready.
        static XControlIPDialog dialog;
        return dialog;
    }
}

bool XregisterControlIPDialog (XControlIPDialog dialog)
{
    registeredDialog() = dialog;
    return true;
}

juce::Component* XbindControlIPDialog (const juce::String& controlIP, XDeviceGenericParameterID* values,
                                       juce::Array<XGenericParamDefinition*>* definitions)
{
    auto bind = registeredDialog().bind;
    return bind != nullptr ? bind (controlIP, values, definitions) : nullptr;
}

juce::String XgetControlIPDialogText()
{
    auto read = registeredDialog().controlIP;
    return read != nullptr ? read() : juce::String();
}

bool XcontrolIPDialogEndedWithOk()
{
    auto ended = registeredDialog().endedWithOk;
    return ended != nullptr && ended();
}
