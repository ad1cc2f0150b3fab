#include "controllogic/modules/XCTLNMULT__CComponent.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XCTLNMULT__CComponent> (XClassKey::XCTLNMULT__CComponent);
}
