#include "project/XContainerEditingAttributes.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registered = XObjectFactory::XregisterClass<XContainerEditingAttributes> (XClassKey::XContainerEditingAttributes);
}
