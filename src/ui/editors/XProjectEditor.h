#pragma once
#include "core/Juce.h"

class XProjectContainer;

// The project view's canvas over one project (not owned). Its views and
// editing come with the project editor; it counts the refreshes it is asked for.
// Message thread only.
class XProjectEditor : public juce::Component
{
public:
    explicit XProjectEditor (XProjectContainer* project);
    ~XProjectEditor() override;

    XProjectContainer* XgetProject() const { return project; }

    // Brings the canvas in line with the project.
    void XrefreshEditor();
    int XgetRefreshCount() const { return refreshes; }

private:
    XProjectContainer* project = nullptr;
    int refreshes = 0;

    JUCE_DECLARE_NON_COPYABLE (XProjectEditor)
};
