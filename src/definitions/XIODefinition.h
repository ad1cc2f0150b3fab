#pragma once
#include "definitions/XObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a kind of IO point: the common attributes only (the rows'
// DISPLAY_ORDER, IMAGE and DRAG_CUR are not read).
class XIODefinition : public XObjectDefinition
{
};

class XIODefinitionLibrary : public XDefinitionLibraryOf<XIODefinition>
{
public:
    XIODefinitionLibrary() : XDefinitionLibraryOf ("XIODefinitionLibrary") {}
};
