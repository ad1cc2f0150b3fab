#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a kind of container (projects, schematics, panels,
// presets, signatures, editing attributes): IO data, dragable and maker
// attributes, nothing of its own.
class XContainerDefinition : public XConnectivityObjectDefinition
{
};

class XContainerDefinitionLibrary : public XDefinitionLibraryOf<XContainerDefinition>
{
public:
    XContainerDefinitionLibrary() : XDefinitionLibraryOf ("XContainerDefinitionLibrary") {}
};
