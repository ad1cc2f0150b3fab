#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a system component (equipment outside the maker's
// processors, and the drawing elements of design pages): IO data, dragable and
// maker attributes, nothing of its own. Its IMAGE names the embedded symbol
// picture its view draws.
class XSystemComponentDefinition : public XConnectivityObjectDefinition
{
};

class XSystemComponentDefinitionLibrary : public XDefinitionLibraryOf<XSystemComponentDefinition>
{
public:
    XSystemComponentDefinitionLibrary() : XDefinitionLibraryOf ("XSystemComponentDefinitionLibrary") {}
};
