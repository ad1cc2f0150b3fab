/*
 * Registers the plain project tiles with the object factory during static initialisation. The
 * array is there just so that its initialisers run, hence the maybe_unused mark.
 */
#include "ui/views/XPlainDeviceGUIComponents.h"
#include "core/object/XObjectFactory.h"

namespace
{
    using K = XClassKey;
    [[maybe_unused]] const bool registered[] = {
        XObjectFactory::XregisterClassWithCreator<X3rdPartyDeviceGUIComponent, XComponent> (K::X3rdPartyDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XKovraDeviceGUIComponent, XComponent> (K::XKovraDeviceGUIComponent),
        XObjectFactory::XregisterClassWithCreator<XGenericDeviceGUIComponent, XComponent> (K::XGenericDeviceGUIComponent),
    };
}
