#pragma once
#include "core/Juce.h"

// The images, colours and shapes that every view shares. The console sets
// them up once at start-up, before any panel or canvas exists, and releases
// them at shutdown after the panels.
//
// So far the set holds the console's background colour (0xffcbcbcb once set
// up); the view framework adds its images and shapes here.
// Message thread only.
void XcreateSharedViewResources();
void XreleaseSharedViewResources();
bool XareSharedViewResourcesCreated();

// The console's background: 0xffcbcbcb after the set-up; before it (and
// after the release) the framework's light grey 0xffd3d3d3.
juce::Colour XgetConsoleBackgroundColour();
