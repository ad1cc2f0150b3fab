#pragma once
#include "support/LogFileCapture.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace objecttest
{
    // Sends the log to DorvanSystem.log in the test's HOME for the life of the
    // object, and reads back the texts of the lines written.
    // The log in the test's HOME for the life of the object; "LEVEL  |text"
    // for each line written so far (the level name as the file pads it).
    class LogCapture : public morixtest::LogFileCapture
    {
    public:
        using LogFileCapture::LogFileCapture;
        std::vector<std::string> lines() const { return levelAndTextLines (false); }
    };

    inline std::string errorLine (const juce::String& text)
    {
        return ("ERROR  |" + text).toStdString();
    }

    // Keeps the constructors of every class key as they were and puts them
    // back at the end of the scope, so that a test may replace them.
    class ScopedConstructors
    {
    public:
        ScopedConstructors()
        {
            for (int i = 0; i < XObjectTypeIdMap::XgetClassKeyCount(); ++i)
                saved.push_back (XObjectFactory::XgetConstructor ((XClassKey) i));
        }

        ~ScopedConstructors()
        {
            for (size_t i = 0; i < saved.size(); ++i)
                XObjectFactory::XregisterConstructor ((XClassKey) i, saved[i]);
        }

    private:
        std::vector<XObjectFactory::XClassConstructor> saved;
    };

    // A stand-in for any class of the map: records what the factory did to it.
    // It is a container (XcreateRegistries) of a kind the tests register.
    class StandInObject : public XBaseObject
    {
    public:
        StandInObject() = default;
        explicit StandInObject (XBaseObject* c) : creatorKind (1), creator (c) {}
        explicit StandInObject (XDeviceID* c) : creatorKind (2), creator (c) {}
        explicit StandInObject (XObjectDefinition* c) : creatorKind (3), creator (c) {}
        StandInObject (XBaseObject* c, int a, int b) : creatorKind (4), creator (c), extraA (a), extraB (b) {}

        void XobjectInitialize() override
        {
            XBaseObject::XobjectInitialize();
            ++initializeCount;
            idSeenByInitialize = XgetObjectID();
            parentSeenByInitialize = XgetParent();
            XsetViewTypeID (123); // the factory's own value must win
        }

        void XcreateRegistries (bool nameRegistry, bool idAllocator)
        {
            registryCalls.push_back ({ nameRegistry, idAllocator });
        }

        // Counts the stand-ins alive, to see that a discarded one is deleted.
        struct Alive
        {
            Alive() { ++count; }
            ~Alive() { --count; }
            static inline int count = 0;
        } alive;

        int creatorKind = 0;     // 0 none, 1 object, 2 identity record, 3 definition, 4 object and two more
        const void* creator = nullptr;
        int extraA = -1, extraB = -1;
        int initializeCount = 0;
        int idSeenByInitialize = 0;
        XBaseObject* parentSeenByInitialize = nullptr;
        std::vector<std::pair<bool, bool>> registryCalls;
    };

    // A stand-in view class.
    class StandInView : public StandInObject
    {
    public:
        using StandInObject::StandInObject;
    };

    // A distinct stand-in class per key, so that "of that class" can be told apart.
    template <XClassKey K>
    class StandInFor : public StandInObject
    {
    public:
        using StandInObject::StandInObject;
    };

    template <XClassKey K>
    class StandInViewFor : public StandInView
    {
    public:
        using StandInView::StandInView;
    };

    // Registers the stand-in kinds once per process.
    inline void registerStandInKinds()
    {
        XObjectFactory::XregisterContainerKind<StandInObject>();
        XObjectFactory::XregisterViewKind<StandInView>();
    }

    // The creator kind the map's rows hand to a class: identity records for
    // the device proxies, definitions for the IO cards, objects otherwise.
    enum class CreatorKind { object, deviceId, definition };

    inline CreatorKind creatorKindOfKey (XClassKey key)
    {
        if (key == XClassKey::XDeviceIOCard)
            return CreatorKind::definition;
        if (key >= XClassKey::XDeviceProxy && key <= XClassKey::XCorvindaleDSPDeviceProxy)
            return CreatorKind::deviceId;
        return CreatorKind::object;
    }

    // Registers a stand-in constructor (T = StandInObject or StandInView) for
    // a key, matching the creator use of the key's rows.
    template <class T>
    bool registerStandIn (XClassKey key, XCreatorUse use)
    {
        switch (use)
        {
            case XCreatorUse::XNONE:
                return XObjectFactory::XregisterClass<T> (key);
            case XCreatorUse::XCREATOR:
                switch (creatorKindOfKey (key))
                {
                    case CreatorKind::deviceId: return XObjectFactory::XregisterClassWithCreator<T, XDeviceID> (key);
                    case CreatorKind::definition: return XObjectFactory::XregisterClassWithCreator<T, XObjectDefinition> (key);
                    case CreatorKind::object: return XObjectFactory::XregisterClassWithCreator<T, XBaseObject> (key);
                }
                return false;
            case XCreatorUse::XCREATOR_AND_TWO_ZEROS:
                return XObjectFactory::XregisterClassWithCreatorAndTwoZeros<T, XBaseObject> (key);
        }
        return false;
    }

    // The creator use of each class key, taken from the map's rows.
    inline std::map<XClassKey, XCreatorUse> creatorUseByKey()
    {
        std::map<XClassKey, XCreatorUse> uses;
        for (const auto& row : XObjectTypeIdMap::XgetRows())
            if (row.kind == XObjectIdKind::XOBJECT)
                uses.emplace (row.classKey, row.creatorUse);
        return uses;
    }

    // True for the ids of view classes.
    inline bool isViewId (int id)
    {
        return (id >= 400000 && id <= 420003) || (id >= 500000 && id <= 501324);
    }
}

namespace objecttest
{
    // Registers a distinct stand-in class for every key of the map: views for
    // the keys of view ids, plain stand-ins for the rest.
    inline bool registerStandInsForEveryKey()
    {
        registerStandInKinds();
        const auto uses = creatorUseByKey();
        std::map<XClassKey, bool> isView;
        for (const auto& row : XObjectTypeIdMap::XgetRows())
            if (row.kind == XObjectIdKind::XOBJECT)
                isView[row.classKey] = isViewId (row.firstId);

        bool allRegistered = true;
#define OBJECTTEST_REGISTER_STAND_IN(name)                                                           \
        {                                                                                            \
            const auto key = XClassKey::name;                                                        \
            const auto use = uses.at (key);                                                          \
            allRegistered = (isView.at (key) ? registerStandIn<StandInViewFor<XClassKey::name>> (key, use) \
                                             : registerStandIn<StandInFor<XClassKey::name>> (key, use))    \
                            && allRegistered;                                                        \
        }
        XOBJECT_CLASS_KEYS (OBJECTTEST_REGISTER_STAND_IN)
#undef OBJECTTEST_REGISTER_STAND_IN
        return allRegistered;
    }

    inline XClassKey keyOf (const char* name)
    {
        XClassKey key {};
        const bool found = XObjectTypeIdMap::XfindClassKey (name, key);
        EXPECT_TRUE (found) << name;
        return key;
    }
}
