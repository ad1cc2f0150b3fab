/*
 * Keeps the modified state in step with the children: the base call changes the list first, then
 * the component is marked.
 */
#include "project/XNamedContainer.h"

void XNamedContainer::XaddChild (XBaseObject* child)
{
    XBaseContainer::XaddChild (child);
    XmarkModified (true);
}

void XNamedContainer::XremoveChild (XBaseObject* child)
{
    XBaseContainer::XremoveChild (child);
    XmarkModified (true);
}

bool XNamedContainer::XsetModifiedRecursive (bool modified)
{
    XsetModified (modified);
    XsetChildrenModified (modified);
    return true;
}
