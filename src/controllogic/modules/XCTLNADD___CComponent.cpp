/*
 * Registers the adder with XObjectFactory under its class key during static initialisation.
 */
#include "controllogic/modules/XCTLNADD___CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNADD___CComponent = XObjectFactory::XregisterClass<XCTLNADD___CComponent> (XClassKey::XCTLNADD___CComponent);
}
