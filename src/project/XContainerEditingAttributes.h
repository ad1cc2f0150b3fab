#pragma once
#include "model/XComponentEditingAttributes.h"

// The editing attributes (EDIT_ATTR) a container keeps for its editor.
class XContainerEditingAttributes : public XComponentEditingAttributes
{
public:
    static constexpr int XOBJECT_ID = 231001;
};
