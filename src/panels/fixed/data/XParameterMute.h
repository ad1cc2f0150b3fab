#pragma once
#include "panels/fixed/data/XParameterSingleList.h"

// The group of "MUTE": one entry per channel.
class XParameterMute : public XParameterSingleList
{
};
