/*
 * Makes the four panel tiles known to the object factory under their class keys during static
 * initialisation. The registrations are chained with &&, so a later one runs only if those before
 * it returned true.
 */
#include "ui/views/XNVHalvorinPanelDeviceGUIComponents.h"
#include "core/object/XObjectFactory.h"

namespace
{
    using F = XObjectFactory;
    const bool registeredNVHalvorinPanelDeviceGUIComponents = F::XregisterClassWithCreator<XNVHalvorinMiniDeviceGUIComponent, XComponent> (XClassKey::XNVHalvorinMiniDeviceGUIComponent)
                            && F::XregisterClassWithCreator<XNVHalvorinTouchDeviceGUIComponent, XComponent> (XClassKey::XNVHalvorinTouchDeviceGUIComponent)
                            && F::XregisterClassWithCreator<XNVHalvorinPCDeviceGUIComponent, XComponent> (XClassKey::XNVHalvorinPCDeviceGUIComponent)
                            && F::XregisterClassWithCreator<XNVHalvorinSMDeviceGUIComponent, XComponent> (XClassKey::XNVHalvorinSMDeviceGUIComponent);
}
