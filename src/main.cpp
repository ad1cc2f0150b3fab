#include "ui/app/DorvanApplication.h"

START_JUCE_APPLICATION (DorvanApplication)
