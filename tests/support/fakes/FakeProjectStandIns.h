#pragma once
// Stand-ins for what the project document reaches of subsystems not built
// yet: the project editor (220000) and a network-view component (COMPONENT).
#include "model/XNamedComponent.h"

namespace morixtest::fakes
{
    // The project editor: made by the factory with the project it edits.
    class FakeProjectEditor : public XBaseObject
    {
    public:
        explicit FakeProjectEditor (XBaseObject* editedObject) : edited (editedObject) {}
        XBaseObject* edited = nullptr;
    };

    // A network-view component written as <COMPONENT ...>...</COMPONENT>,
    // kind bit 0 like the network view's own components.
    class FakeNetworkComponent : public XNamedComponent
    {
    public:
        void XobjectInitialize() override;
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override;
    };
}
