/*
 * Ties a setup screen to one device through two registrations, as change listener and as status
 * listener. Binding, storing without listening and releasing all go through xunregister first, so
 * the previous device keeps no pointer to the screen. The status handlers here just repaint, and
 * subclasses override those that must reload something. The rest shows child widgets and sets
 * their editable look.
 */
#include "ui/setup/XDeviceSetupScreen.h"
#include "devices/XPhysicalDevice.h"

XDeviceSetupScreen::XDeviceSetupScreen (const juce::String& name)
{
    setName (name);
}

XDeviceSetupScreen::~XDeviceSetupScreen()
{
    // Not the virtual release: the subclass part is gone already.
    XDeviceSetupScreen::XreleasePhysicalDevice();
}

void XDeviceSetupScreen::XphysicalDeviceOnlineStatusChanged (XPhysicalDevice*, bool)
{
    repaint();
}

void XDeviceSetupScreen::XphysicalDeviceStateChanged (XPhysicalDevice*)
{
    repaint();
}

void XDeviceSetupScreen::XphysicalDeviceFlagsChanged (XPhysicalDevice*)
{
    repaint();
}

void XDeviceSetupScreen::XphysicalDeviceTestStateChanged (XPhysicalDevice*)
{
    repaint();
}

void XDeviceSetupScreen::XphysicalDeviceDeleted (XPhysicalDevice* device)
{
    // A notice about another device leaves the binding alone. The release is the virtual one, so a
    // subclass can stop its own work as well.
    if (device != nullptr && device == xdevice)
        XreleasePhysicalDevice();
}

void XDeviceSetupScreen::xunregister()
{
    if (xdevice == nullptr)
        return;
    xdevice->removeChangeListener (this);
    xdevice->XremoveStatusListener (this);
}

void XDeviceSetupScreen::XsetPhysicalDevice (XPhysicalDevice* device)
{
    // Must come before xdevice is overwritten, since xunregister works on the device stored there.
    xunregister();
    xdevice = device;
    if (xdevice == nullptr)
        return;
    xdevice->addChangeListener (this);   // a broadcaster keeps each listener once
    // The test keeps the screen from being entered twice, which a single removal might not undo.
    if (! xdevice->XhasStatusListener (this))
        xdevice->XaddStatusListener (this);
}

void XDeviceSetupScreen::xstoreDeviceWithoutListening (XPhysicalDevice* device)
{
    xunregister();
    xdevice = device;
}

void XDeviceSetupScreen::XreleasePhysicalDevice()
{
    xunregister();
    xdevice = nullptr;
}

void XshowSetupChildren (juce::Component& parent, std::initializer_list<juce::Component*> children)
{
    for (juce::Component* c : children)
    {
        if (c->getParentComponent() != &parent)
            parent.addAndMakeVisible (c);
        else
            c->setVisible (true);
    }
}

void XDeviceSetupScreen::xshowChildren (std::initializer_list<juce::Component*> children)
{
    XshowSetupChildren (*this, children);
}

void XDeviceSetupScreen::xsetFieldsEditable (std::initializer_list<juce::Component*> fields, bool editable)
{
    const juce::Colour background (editable ? XEDITABLE : XREADONLY);
    for (juce::Component* c : fields)
    {
        c->setEnabled (editable);
        // Other kinds of component are enabled or disabled but keep their colours.
        if (auto* editor = dynamic_cast<juce::TextEditor*> (c))
            editor->setColour (juce::TextEditor::backgroundColourId, background);
        else if (auto* box = dynamic_cast<juce::ComboBox*> (c))
            box->setColour (juce::ComboBox::backgroundColourId, background);
    }
}
