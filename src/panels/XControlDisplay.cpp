/*
 * Registers the display class with the object factory at static initialisation and keeps the panel
 * pointer.
 */
#include "panels/XControlDisplay.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClassWithCreator<XControlDisplay, XBaseObject> (XClassKey::XControlDisplay);
}

XControlDisplay::XControlDisplay (XBaseObject* panel) : xpanel (panel)
{
    juce::ignoreUnused (registered);
}
