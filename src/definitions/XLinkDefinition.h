#pragma once
#include "definitions/XObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a kind of link: the common attributes only.
class XLinkDefinition : public XObjectDefinition
{
};

class XLinkDefinitionLibrary : public XDefinitionLibraryOf<XLinkDefinition>
{
public:
    XLinkDefinitionLibrary() : XDefinitionLibraryOf ("XLinkDefinitionLibrary") {}
};
