#pragma once
#include "panels/fixed/data/XParameterSingleList.h"

// The group of "POLARITY": one entry per channel.
class XParameterPolarity : public XParameterSingleList
{
};
