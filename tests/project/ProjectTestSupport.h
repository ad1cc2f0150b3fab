/*
 * Supplies the small containers, documents and listener with which project tests build object
 * trees, save them as XML and watch what a container announces. Objects are made by type id
 * through XBaseObject::XcreateObject, so the matching class must be registered, for instance by a
 * Registrations object, before make() or newChild() is called.
 */
#pragma once
#include "model/ModelTestSupport.h"
#include "project/XDocumentContainer.h"
#include "project/XNamedContainer.h"

namespace projecttest
{
    using namespace modeltest;
    using morixtest::fakes::FakeDSPModule;
    using morixtest::fakes::FakeNamedComponent;
    using morixtest::fakes::ScopedClassRegistration;

    // Both constructors below pass the length 4 by hand, so a tag added here needs the new count
    // in each of them.
    inline const char* const childTags[] = { "FAKE_COMP", "DSP_MODULE", "CONTAINER", "DOCUMENT" };

    // A named container written as <CONTAINER ...>children</CONTAINER>.
    class TestNamedContainer : public XNamedContainer
    {
    public:
        TestNamedContainer() { XsetAcceptedChildTags (childTags, 4); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            // The start tag is left open for the base class to complete and fill. The chain stops
            // at the first failed write, so the end tag follows only a body that was saved whole.
            return XUtility::XwriteStringToStream (out, "\n<CONTAINER") && XNamedContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</CONTAINER>");
        }
    };

    // A document written as <DOCUMENT ...>children</DOCUMENT>; a sheet when asked.
    class TestDocument : public XDocumentContainer
    {
    public:
        TestDocument() { XsetAcceptedChildTags (childTags, 4); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<DOCUMENT") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</DOCUMENT>");
        }
        void setSheet (bool sheet) { xsetSheet (sheet); }
    };

    // Records what a container tells its listeners, in order.
    class RecordingListener : public XContainerListener
    {
    public:
        // Keeps a reference, so the vector must outlive the listener. Several listeners may share
        // one vector; the id in front, as in "a:added 7", tells them apart and keeps their common
        // order visible.
        explicit RecordingListener (std::vector<std::string>& log, std::string name) : events (log), id (std::move (name)) {}
        void XcontainerChildAdded (XBaseObject* c) override { events.push_back (id + ":added " + std::to_string (c->XgetComponentID())); }
        void XcontainerChildRemoved (XBaseObject*) override
        {
            events.push_back (id + ":removed");
            // Leaves after recording, while the container is still telling its listeners, to
            // exercise a list that changes during the notification.
            if (leaveWhenTold != nullptr)
                leaveWhenTold->XremoveContainerListener (this);
        }
        void XcontainerSizeChanged (int w, int h) override { events.push_back (id + ":size " + std::to_string (w) + "x" + std::to_string (h)); }
        // Text changes are left out of the record, so they do not disturb an expected sequence.
        void XcontainerTextChanged (const juce::String&) override {}
        void XcontainerUndoStarted() override { events.push_back (id + ":undo started"); }
        void XcontainerUndoFinished() override { events.push_back (id + ":undo finished"); }
        std::vector<std::string>& events;
        std::string id;
        XBaseContainer* leaveWhenTold = nullptr;
    };

    // Registers the test classes under keys of the type-id map:
    // 70001.. plain components, 1/2/5 DSP modules, 130003 named containers,
    // 130022 documents, 130001 a project-like document, 78102 a named list.
    struct Registrations
    {
        ScopedClassRegistration components = ScopedClassRegistration::of<FakeNamedComponent> (XClassKey::XSystemComponent);
        ScopedClassRegistration modules = ScopedClassRegistration::of<FakeDSPModule> (XClassKey::XDSPCompilableComponent);
        ScopedClassRegistration named = ScopedClassRegistration::of<TestNamedContainer> (XClassKey::XControlPanelPCContainer);
        ScopedClassRegistration documents = ScopedClassRegistration::of<TestDocument> (XClassKey::XControlSchematicContainer);
        // Shares TestDocument with the key above, as the schedule key shares TestNamedContainer,
        // so the C++ type alone does not tell which type id an object was made from.
        ScopedClassRegistration project = ScopedClassRegistration::of<TestDocument> (XClassKey::XProjectContainer);
        ScopedClassRegistration schedules = ScopedClassRegistration::of<TestNamedContainer> (XClassKey::XProjectScheduleContainer);
    };

    template <class T>
    std::unique_ptr<T> make (int objectId, XBaseObject* parent = nullptr)
    {
        auto* object = XBaseObject::XcreateObject (objectId, parent);
        auto* typed = dynamic_cast<T*> (object);
        // An object of another type is deleted here and the caller gets null. On success the
        // caller owns the object, even when a parent was given, because nothing here adds it to
        // that parent.
        if (typed == nullptr)
            delete object;
        return std::unique_ptr<T> (typed);
    }

    // A new child of the container (not yet added).
    inline FakeNamedComponent* newChild (XBaseObject* container, const juce::String& name = "Name", int id = 0)
    {
        // Type 70001 must be registered as FakeNamedComponent, since the result of the cast is
        // used at once. The caller holds a raw pointer until it adds the child to a container.
        auto* c = dynamic_cast<FakeNamedComponent*> (XBaseObject::XcreateObject (70001, container));
        c->XsetName (name);
        // Ids are cut to 16 bits: 65535 is the largest that survives, and 65536 would become 0.
        c->XsetComponentID ((juce::uint16) id);
        return c;
    }
}
