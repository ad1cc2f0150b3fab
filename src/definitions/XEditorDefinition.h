#pragma once
#include "definitions/XObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a kind of editor: the common attributes only.
class XEditorDefinition : public XObjectDefinition
{
};

class XEditorDefinitionLibrary : public XDefinitionLibraryOf<XEditorDefinition>
{
public:
    XEditorDefinitionLibrary() : XDefinitionLibraryOf ("XEditorDefinitionLibrary") {}
};
