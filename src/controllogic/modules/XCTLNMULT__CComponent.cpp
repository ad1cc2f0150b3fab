/*
 * Registers the multiplying class under its key when static objects are initialised.
 */
#include "controllogic/modules/XCTLNMULT__CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredCTLNMULT__CComponent = XObjectFactory::XregisterClass<XCTLNMULT__CComponent> (XClassKey::XCTLNMULT__CComponent);
}
