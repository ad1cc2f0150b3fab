/*
 * Registers the container's editing attributes with the object factory during static
 * initialisation.
 */
#include "project/XContainerEditingAttributes.h"
#include "core/object/XObjectFactory.h"

namespace
{
    const bool registeredContainerEditingAttributes = XObjectFactory::XregisterClass<XContainerEditingAttributes> (XClassKey::XContainerEditingAttributes);
}
