#pragma once
#include "panels/fixed/data/XParameterSingleList.h"

// The group of "GAIN": one entry per channel.
class XParameterGain : public XParameterSingleList
{
};
