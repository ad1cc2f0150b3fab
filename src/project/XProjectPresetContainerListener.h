#pragma once

class XProjectPresetContainer;

// Told when the project's preset list changed (a preset added, removed or renamed).
class XProjectPresetContainerListener
{
public:
    virtual ~XProjectPresetContainerListener() = default;
    virtual void XpresetContainerChanged (XProjectPresetContainer* container) = 0;
};
