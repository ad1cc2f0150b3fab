#include "ObjectTestSupport.h"
#include <gtest/gtest.h>

using namespace objecttest;

namespace
{
    // The id follows each text as a decimal number, and errorLine turns the whole into the form in
    // which the log capture returns it.
    const juce::String unknownText = "XBaseObject->XcreateObject: Unknown object ID ";
    const juce::String notYetText = "XBaseObject->XcreateObject: Not Yet Implemented object ID ";
    const juce::String refusedText = "XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID ";

    // Pointers of the two kinds that the tests only pass around and compare.
    alignas (8) char identityRecordStorage[8];
    alignas (8) char definitionStorage[8];
    // Nothing is ever constructed in the storage, so this pointer must not be dereferenced. Two
    // separate arrays give two different addresses, so a mix-up of the two kinds would show in a
    // comparison.
    XDeviceID* const someIdentityRecord = reinterpret_cast<XDeviceID*> (identityRecordStorage);
    XObjectDefinition* const someDefinition = reinterpret_cast<XObjectDefinition*> (definitionStorage);
}

class XObjectFactoryTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (registerStandInsForEveryKey()); }

    ScopedConstructors keep;
    LogCapture log;
};

TEST_F (XObjectFactoryTest, ids_that_make_nothing_log_their_lines_and_return_null)
{
    // The names give the order of the lines. The Not Yet Implemented line comes in all three cases
    // and comes last; the other two cases have a more specific line before it.
    enum Lines { notYet, unknownThenNotYet, refusedThenNotYet };
    // Many rows sit at the edge of a range. The ids 610000 to 610017 are refused as DSP processor
    // objects, while their neighbours 609999 and 610018 are unknown. In the same way 240040 is
    // known but has no class yet, and 240041 is unknown. The two ends of the int range check that
    // extreme ids fall through to unknown.
    const struct
    {
        int id;
        Lines lines;
    } cases[] = {
        { 0, notYet },            { 52, unknownThenNotYet },      { 524, unknownThenNotYet },
        { -1, unknownThenNotYet }, { 136, unknownThenNotYet },    { 139, unknownThenNotYet },
        { 610000, refusedThenNotYet }, { 610005, refusedThenNotYet }, { 610017, refusedThenNotYet },
        { 610018, unknownThenNotYet }, { 609999, unknownThenNotYet },
        { 2000000, notYet },      { 3999999, notYet },            { 6000000, unknownThenNotYet },
        { 9999999, unknownThenNotYet },
        { 120000, notYet },       { 130000, notYet },             { 130002, notYet },
        { 130006, notYet },       { 130011, notYet },             { 130018, notYet },
        { 220016, notYet },       { 230001, notYet },             { 230002, notYet },
        { 240000, notYet },       { 240040, notYet },             { 240041, unknownThenNotYet },
        { 243020, notYet },       { 243021, unknownThenNotYet },  { 245001, notYet },
        { 245002, unknownThenNotYet }, { 245010, notYet },        { 310000, notYet },
        { 310005, unknownThenNotYet }, { 300017, unknownThenNotYet }, { 320016, unknownThenNotYet },
        { 400016, unknownThenNotYet }, { 410014, unknownThenNotYet }, { 420004, unknownThenNotYet },
        { 500009, unknownThenNotYet }, { 500105, unknownThenNotYet }, { 500154, unknownThenNotYet },
        { 500205, unknownThenNotYet }, { 500254, unknownThenNotYet }, { 501001, unknownThenNotYet },
        { 501117, unknownThenNotYet }, { 501214, unknownThenNotYet }, { 501325, unknownThenNotYet },
        { 850000, unknownThenNotYet }, { 800308, unknownThenNotYet }, { 700040, unknownThenNotYet },
        { 949999, unknownThenNotYet }, { 600035, unknownThenNotYet }, { 601098, unknownThenNotYet },
        { 280021, unknownThenNotYet }, { 290018, unknownThenNotYet }, { 130002, notYet },
        { 2147483647, unknownThenNotYet }, { -2147483647 - 1, unknownThenNotYet },
    };

    for (const auto& c : cases)
    {
        // Without this a row would be compared with the lines of the rows before it as well.
        log.clear();
        XBaseObject parent;
        // The parent is passed as the creator too, so a null result cannot be put down to a
        // missing creator.
        EXPECT_EQ (XBaseObject::XcreateObject (c.id, &parent, &parent), nullptr) << c.id;

        const juce::String id (c.id);
        std::vector<std::string> expected;
        // For 52 this expects the Unknown line with 52 and then the Not Yet Implemented line with
        // 52; for 0 only the second of them.
        if (c.lines == unknownThenNotYet)
            expected.push_back (errorLine (unknownText + id));
        if (c.lines == refusedThenNotYet)
            expected.push_back (errorLine (refusedText + id));
        expected.push_back (errorLine (notYetText + id));
        EXPECT_EQ (log.lines(), expected) << c.id;
    }
}

TEST_F (XObjectFactoryTest, a_class_whose_constructor_is_not_registered_makes_nothing_yet)
{
    // The map still leads 80000 to XIO, but the class now has no constructor. That is why the
    // Unknown line is absent: the id is known, and only the making fails.
    XObjectFactory::XregisterConstructor (XClassKey::XIO, {});
    EXPECT_EQ (XBaseObject::XcreateObject (80000, nullptr), nullptr);
    EXPECT_EQ (log.lines(), std::vector<std::string> { errorLine (notYetText + "80000") });
}

TEST_F (XObjectFactoryTest, odd_rows_of_the_map_make_their_class_with_their_values)
{
    // What the constructor of the row's class is expected to receive. The value none means that it
    // takes no creator, not that the test passes none.
    enum Creator { none, object, identityRecord, definition, objectAndTwoZeros };
    // The rows show that neighbouring ids need not share a class: 65516 and 65518 make
    // XDSPCompilableComponent, but 65517 between them makes another. Ranges are checked at both
    // ends, such as 950000 and 1999999 for XDanteDevice, and 4000000 and 5999999 for
    // XDanteLuaDevice.
    const struct
    {
        int id;
        const char* classKey;
        int viewTypeId;
        Creator creator;
        // The two flags belong to the id and not to the class: 701001 and 701008 both make
        // XDorvanDSPDevice with the same view type id, but only 701008 asks for a name registry.
        bool nameRegistry;
        bool idAllocator;
    } cases[] = {
        { 1, "XDSPCompilableComponent", 500000, none, false, false },
        { 51, "XDSPCompilableComponent", 500000, none, false, false },
        { 53, "XDSPCompilableComponent", 500000, none, false, false },
        { 137, "XDSPCompilableComponent", 500002, none, false, false },
        { 138, "XDSPCompilableComponent", 500002, none, false, false },
        { 65516, "XDSPCompilableComponent", 500000, none, false, false },
        { 65517, "XDSPActionTriggerCompilableComponent", 500000, none, false, false },
        { 65518, "XDSPCompilableComponent", 500000, none, false, false },
        { 65520, "XDSPTriggerActionIOCardComponent", 500003, none, false, false },
        { 66000, "XSystemComponent", 501000, none, false, false },
        { 78000, "XSystemComponent", 501000, none, false, false },
        { 70010, "XDrawingLabelComponent", 501304, none, false, false },
        { 112100, "XDrawingLabelComponent", 501304, none, false, false },
        { 80001, "XCompilableIO", 500101, none, false, false },
        { 80003, "XCompilableIO", 500150, none, false, false },
        { 280014, "XDSPPhysicalAudioIO", 501113, none, false, false },
        { 290014, "XCtlLogicLink", 500251, none, false, false },
        { 290017, "XSystemUSBLink", 501213, none, false, false },
        { 112000, "XControlDialComponent", 501301, none, false, false },
        { 112001, "XControlDialComponent", 501301, none, false, false },
        { 116001, "XControlDialComponent", 501301, none, false, false },
        { 113002, "XControlMeterComponent", 501302, none, false, false },
        { 116003, "XControlLedComponent", 501306, none, false, false },
        { 70017, "XDrawingEllipseComponent", 501315, none, false, false },
        { 112105, "XDrawingWebBrowserComponent", 501316, none, false, false },
        { 70015, "XDrawingImageComponent", 501305, none, false, false },
        { 112023, "XDrawingPanelLogoutButtonComponent", 501324, none, false, false },
        { 78102, "XProjectScheduleContainer", 9999999, none, true, false },
        { 130017, "XProjectScheduleContainer", 9999999, none, true, false },
        { 78104, "XProjectThirdPartyControlContainer", 9999999, none, true, false },
        { 130016, "XProjectThirdPartyControlContainer", 9999999, none, true, false },
        { 114001, "XProjectScheduleComponent", 9999999, none, false, false },
        { 130001, "XProjectContainer", 9999999, none, true, true },
        { 130005, "XSchematicContainer", 9999999, none, true, true },
        { 130014, "XProjectWebServerContainer", 9999999, none, true, false },
        { 130015, "XControlPanelWebContainer", 9999999, none, false, false },
        { 210005, "XControlPanelMiniContainer", 9999999, none, false, false },
        { 130012, "XHalvorinTouchDevice", 400004, object, true, false },
        { 215000, "XControlDisplay", 9999999, object, false, false },
        { 220019, "XMiniControlPanelEditor", 9999999, object, false, false },
        { 220100, "XProcessorControlPanelEditorOstra", 9999999, objectAndTwoZeros, false, false },
        { 701200, "XProcessorControlPanelEditorOstra", 9999999, objectAndTwoZeros, false, false },
        { 702210, "XProcessorControlPanelEditorOstra", 9999999, objectAndTwoZeros, false, false },
        { 231001, "XContainerEditingAttributes", 9999999, none, false, false },
        { 600000, "XDeviceIOCard", 9999999, definition, false, false },
        { 600100, "XDeviceIOCard", 9999999, definition, false, false },
        { 601097, "XDeviceIOCard", 9999999, definition, false, false },
        { 200000, "XKanduConsoleDevice", 400001, object, true, false },
        { 200238, "XKanduConsoleDevice", 400001, object, true, false },
        { 701500, "XCorvindaleDSPDevice", 400015, object, false, false },
        { 701501, "XCorvindaleDSPDevice", 400015, object, false, false },
        { 701001, "XDorvanDSPDevice", 400008, object, false, false },
        { 701008, "XDorvanDSPDevice", 400008, object, true, false },
        { 701023, "XDorvanDraskIODevice", 400014, object, true, false },
        { 701021, "XKelpoDevice", 400013, object, true, false },
        { 701026, "XDraskTemraDevice", 400013, object, true, false },
        { 701204, "XHalvorinDSPDevice", 400002, object, false, false },
        { 701000, "XHalvorinPCDevice", 400005, object, true, false },
        { 700057, "XDanteDevice", 400007, object, false, false },
        { 950000, "XDanteDevice", 400007, object, false, false },
        { 1999999, "XDanteDevice", 400007, object, false, false },
        { 4000000, "XDanteLuaDevice", 400007, object, false, false },
        { 5999999, "XDanteLuaDevice", 400007, object, false, false },
        { 702000, "XDanteConnectionDetailDevice", 420001, object, false, false },
        { 800000, "XCTLLogicIOModuleComponent", 500005, none, false, false },
        { 800006, "XCTLBinaryIOModuleComponent", 500005, none, false, false },
        { 800100, "XCTLAND____CComponent", 500004, none, false, false },
        { 800002, "XCTLBTCPIN_CComponent", 500004, none, false, false },
        { 800007, "XCTLBUDPIO_CComponent", 500004, none, false, false },
        { 800400, "XCTLBCONST_CComponent", 500004, none, false, false },
        { 800409, "XCTLBQUEUE_CComponent", 500004, none, false, false },
        { 800601, "XCTLNFB____CComponent", 500006, none, false, false },
        { 800800, "XCTLULUA___CComponent", 500004, none, false, false },
        { 300000, "XDeviceProxy", 9999999, identityRecord, false, false },
        { 300002, "XHalvorinDSPDeviceProxy", 9999999, identityRecord, false, false },
        { 300003, "XHalvorinMiniDeviceProxy", 9999999, identityRecord, false, false },
        { 300004, "XHalvorinTouchDeviceProxy", 9999999, identityRecord, false, false },
        { 300005, "XHalvorinPCDeviceProxy", 9999999, identityRecord, false, false },
        { 300008, "XHalvorinSMDeviceProxy", 9999999, identityRecord, false, false },
        { 300009, "XDorvanControlDeviceProxy", 9999999, identityRecord, false, false },
        { 300016, "XCorvindaleDSPDeviceProxy", 9999999, identityRecord, false, false },
        { 310002, "XDSP3rdPartyProxy", 9999999, none, false, false },
        { 310003, "XDSPGenericProxy", 9999999, none, false, false },
        { 310004, "XDSPCorvindaleProxy", 9999999, none, false, false },
        { 320005, "XHalvorinPCPhysicalDevice", 400005, object, false, false },
        { 320006, "XHalvorinSMPhysicalDevice", 400005, object, false, false },
        { 320011, "XVistapPhysicalDevice", 400009, object, false, false },
        { 320013, "XDorvanDraskIOPhysicalDevice", 400014, object, false, false },
        { 320014, "XDraskTemraPhysicalDevice", 400013, object, false, false },
        { 400007, "XDanteDeviceGUIComponent", 9999999, object, false, false },
        { 400008, "XDorvanDSPDeviceGUIComponent", 9999999, object, false, false },
        { 400014, "XDorvanDSPDeviceGUIComponent", 9999999, object, false, false },
        { 500002, "XGUIDSPPhysicalIOCardComponent", 9999999, object, false, false },
        { 500003, "XGUIDSPPhysicalIOCardComponent", 9999999, object, false, false },
        { 501201, "XGUISystemLink", 9999999, object, false, false },
        { 501213, "XGUISystemLink", 9999999, object, false, false },
        { 501206, "XGUISystemNetworkLink", 9999999, object, false, false },
        { 501324, "XGUIDrawingPanelLogoutButtonComponent", 9999999, object, false, false },
    };

    for (const auto& c : cases)
    {
        XBaseObject parent;
        XBaseObject creatorObject;
        // The default branch also serves the rows marked none, so those are handed an object as
        // well. Their expected creator kind of 0 thus shows that the factory ignored it, and not
        // just that there was nothing to pass.
        XObjectCreator creator;
        switch (c.creator)
        {
            case identityRecord: creator = someIdentityRecord; break;
            case definition: creator = someDefinition; break;
            default: creator = &creatorObject; break;
        }

        // Declared after the parent and the creator, so the made object, which points to its
        // parent, is destroyed before them.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (c.id, &parent, creator));
        ASSERT_NE (made, nullptr) << c.id;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, keyOf (c.classKey))) << c.id << " " << c.classKey;
        EXPECT_EQ (made->XgetObjectID(), c.id);
        EXPECT_EQ (made->XgetParent(), &parent) << c.id;
        EXPECT_EQ (made->XgetViewTypeID(), c.viewTypeId) << c.id;

        auto* standIn = dynamic_cast<StandInObject*> (made.get());
        ASSERT_NE (standIn, nullptr);
        // A container is asked for the registries its row asks for; no row asking, nothing is asked.
        std::vector<std::pair<bool, bool>> registries;
        // Both flags go into one pair because one call is expected to carry them together: 130001
        // gives a single call with true and true, 701008 one with true and false, and 130015 no
        // call.
        if (c.nameRegistry || c.idAllocator)
            registries.emplace_back (c.nameRegistry, c.idAllocator);
        EXPECT_EQ (standIn->registryCalls, registries) << c.id;
        switch (c.creator)
        {
            case none: EXPECT_EQ (standIn->creatorKind, 0) << c.id; break;
            case object: EXPECT_EQ (standIn->creatorKind, 1) << c.id; EXPECT_EQ (standIn->creator, &creatorObject); break;
            case identityRecord: EXPECT_EQ (standIn->creatorKind, 2) << c.id; EXPECT_EQ (standIn->creator, someIdentityRecord); break;
            case definition: EXPECT_EQ (standIn->creatorKind, 3) << c.id; EXPECT_EQ (standIn->creator, someDefinition); break;
            case objectAndTwoZeros:
                EXPECT_EQ (standIn->creatorKind, 4) << c.id;
                EXPECT_EQ (standIn->creator, &creatorObject);
                EXPECT_EQ (standIn->extraA, 0);
                EXPECT_EQ (standIn->extraB, 0);
                break;
        }
    }
    // Looked at once after the loop, so it covers all the rows: making an object that succeeds
    // writes nothing to the log.
    EXPECT_TRUE (log.lines().empty());
}

TEST_F (XObjectFactoryTest, the_view_type_id_of_the_map_wins_over_the_one_set_by_initialise)
{
    // The stand-ins set 123 in XobjectInitialize, which runs with id and parent already set.
    XBaseObject parent;
    // The order matters here: id and parent are set, then XobjectInitialize runs and sets 123, and
    // then the map's 500100 replaces it. Writing the map's value any earlier would leave 123 in
    // place.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (80000, &parent));
    ASSERT_NE (made, nullptr);
    auto& standIn = dynamic_cast<StandInObject&> (*made);
    EXPECT_EQ (standIn.initializeCount, 1);
    EXPECT_EQ (standIn.idSeenByInitialize, 80000);
    EXPECT_EQ (standIn.parentSeenByInitialize, &parent);
    EXPECT_EQ (made->XgetViewTypeID(), 500100);

    std::unique_ptr<XBaseObject> container (XBaseObject::XcreateObject (130003, nullptr));
    ASSERT_NE (container, nullptr);
    // A row without a view is not skipped: its 9999999 is stored over the 123 from
    // XobjectInitialize too.
    EXPECT_EQ (container->XgetViewTypeID(), 9999999);
}

TEST_F (XObjectFactoryTest, a_creator_passed_for_a_class_that_takes_none_is_ignored)
{
    XBaseObject creatorObject;
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130001, nullptr, &creatorObject));
    ASSERT_NE (made, nullptr);
    // Kind 0 means that the constructor without a creator ran, although an object was passed.
    EXPECT_EQ (dynamic_cast<StandInObject&> (*made).creatorKind, 0);
}

TEST_F (XObjectFactoryTest, a_creator_of_another_kind_reaches_the_constructor_as_null)
{
    // An IO card expects a definition; an object handed in is not read as one.
    XBaseObject notADefinition;
    std::unique_ptr<XBaseObject> card (XBaseObject::XcreateObject (600001, nullptr, &notADefinition));
    ASSERT_NE (card, nullptr);
    auto& standIn = dynamic_cast<StandInObject&> (*card);
    // The kind is still 3: the class's own constructor runs and gets null in place of a pointer of
    // the wrong type. A class built from a creator must therefore be able to start with null.
    EXPECT_EQ (standIn.creatorKind, 3);
    EXPECT_EQ (standIn.creator, nullptr);

    // A project device may be made without a physical device.
    std::unique_ptr<XBaseObject> device (XBaseObject::XcreateObject (701001, nullptr));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (dynamic_cast<StandInObject&> (*device).creator, nullptr);
}

namespace
{
    // A container whose XBaseObject part is not its first base, as with the
    // containers and editors of the system.
    struct OtherFirstBase
    {
        // The virtual function and the filler give this base a size of its own, which moves the
        // XBaseObject part away from the start of a class that derives from it second.
        virtual ~OtherFirstBase() = default;
        int filler[5] {};
    };

    class TwoBaseContainer : public OtherFirstBase, public StandInObject
    {
    };

    // An object that no registered container kind claims.
    class PlainRecord : public XBaseObject
    {
    };
}

TEST_F (XObjectFactoryTest, a_class_with_another_first_base_comes_back_as_its_object_part)
{
    ASSERT_TRUE (XObjectFactory::XregisterClass<TwoBaseContainer> (XClassKey::XProjectContainer));
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (130001, nullptr));
    ASSERT_NE (made, nullptr);
    auto* project = dynamic_cast<TwoBaseContainer*> (made.get());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (static_cast<XBaseObject*> (project), made.get());
    // The addresses differ because the object part does not lie at the start of the container. A
    // pointer carried through void* without the proper conversion would therefore point to the
    // wrong place.
    EXPECT_NE (static_cast<void*> (project), static_cast<void*> (made.get()));
    EXPECT_EQ (made->XgetObjectID(), 130001);
    const std::vector<std::pair<bool, bool>> both { { true, true } };
    // The registry call reaches the container although the factory holds it only through its
    // XBaseObject part.
    EXPECT_EQ (project->registryCalls, both);
}

TEST_F (XObjectFactoryTest, an_object_that_is_no_container_gets_no_registries)
{
    ASSERT_TRUE (XObjectFactory::XregisterClass<PlainRecord> (XClassKey::XModulePreset));
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (230000, nullptr));
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*made, XClassKey::XModulePreset));
    // The false tells the caller that the object is of no known container kind, even with both
    // registries asked for.
    EXPECT_FALSE (XObjectFactory::XcreateRegistries (*made, true, true));
    EXPECT_FALSE (XObjectFactory::XisViewObject (*made));
}

TEST_F (XObjectFactoryTest, a_constructor_that_does_not_match_the_creator_use_of_its_rows_is_refused)
{
    // Each line breaks the match in a different way. XDanteDevice wants an object and is offered a
    // constructor without a creator; XIO takes none and is offered one; XProjectEditor is offered
    // two extra zeros it does not use; and XProcessorControlPanelEditorOstra is offered a
    // constructor that lacks the two zeros it needs.
    EXPECT_FALSE (XObjectFactory::XregisterClass<PlainRecord> (XClassKey::XDanteDevice));
    EXPECT_FALSE ((XObjectFactory::XregisterClassWithCreator<StandInObject, XBaseObject> (XClassKey::XIO)));
    EXPECT_FALSE ((XObjectFactory::XregisterClassWithCreatorAndTwoZeros<StandInObject, XBaseObject> (XClassKey::XProjectEditor)));
    EXPECT_FALSE ((XObjectFactory::XregisterClassWithCreator<StandInObject, XBaseObject> (XClassKey::XProcessorControlPanelEditorOstra)));

    // The earlier registrations stay.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (950001, nullptr));
    // A refused registration must not clear the entry it was meant for, or 950001 would now give
    // null.
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (XObjectFactory::XisOfClass (*made, XClassKey::XDanteDevice));
    EXPECT_FALSE (XObjectFactory::XisOfClass (*made, XClassKey::XDanteLuaDevice));
}

TEST (XObjectCreator, hands_out_a_pointer_only_as_the_kind_it_was_given)
{
    StandInView view;
    StandInObject object;

    const XObjectCreator empty;
    const XObjectCreator null (nullptr);
    // The view is handed over as a plain XBaseObject pointer, so getting it back as StandInView
    // below depends on the object's real class and not on the pointer type it came in with.
    const XObjectCreator fromView (static_cast<XBaseObject*> (&view));
    const XObjectCreator fromObject (&object);
    const XObjectCreator fromRecord (someIdentityRecord);
    const XObjectCreator fromDefinition (someDefinition);

    EXPECT_TRUE (empty.XisEmpty());
    EXPECT_TRUE (null.XisEmpty());
    // A null pointer counts as empty even when its type names a kind.
    EXPECT_TRUE (XObjectCreator (static_cast<XDeviceID*> (nullptr)).XisEmpty());
    EXPECT_FALSE (fromView.XisEmpty());
    EXPECT_EQ (empty.Xget<XBaseObject>(), nullptr);

    EXPECT_EQ (fromView.Xget<XBaseObject>(), &view);
    EXPECT_EQ (fromView.Xget<StandInView>(), &view);
    EXPECT_EQ (fromObject.Xget<StandInObject>(), &object);
    // Within the object kind the request is checked against the real class, so asking for a class
    // that the object does not have gives null and not a wrongly typed pointer.
    EXPECT_EQ (fromObject.Xget<StandInView>(), nullptr);   // not a view
    EXPECT_EQ (fromView.Xget<XDeviceID>(), nullptr);
    EXPECT_EQ (fromView.Xget<XObjectDefinition>(), nullptr);

    EXPECT_EQ (fromRecord.Xget<XDeviceID>(), someIdentityRecord);
    // Across kinds the result is null as well: the record's address is never handed out under
    // another type.
    EXPECT_EQ (fromRecord.Xget<XBaseObject>(), nullptr);
    EXPECT_EQ (fromRecord.Xget<XObjectDefinition>(), nullptr);
    EXPECT_EQ (fromDefinition.Xget<XObjectDefinition>(), someDefinition);
    EXPECT_EQ (fromDefinition.Xget<XDeviceID>(), nullptr);
}

// Whether an object is a view is kept per class once asked; a view kind
// registered afterwards is still seen, for objects of the class asked about
// before and through either of its base objects.
TEST (XObjectFactoryViews, a_view_kind_registered_after_its_objects_were_asked_about_is_seen)
{
    struct LateView : XBaseObject
    {
    };
    struct StillPlain : XBaseObject
    {
    };
    // Pair holds two separate XBaseObject parts, one in each base, because neither base inherits
    // it virtually. A direct conversion to XBaseObject would be ambiguous, which is why the
    // references below name the base they go through.
    struct Pair : LateView, StillPlain
    {
    };
    LateView view;
    StillPlain plain;
    Pair pair;
    const XBaseObject& pairAsView = static_cast<const LateView&> (pair);
    const XBaseObject& pairAsPlain = static_cast<const StillPlain&> (pair);
    // The second round asks about classes already answered, so it checks the kept answers against
    // the first ones.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (XObjectFactory::XisViewObject (view));
        EXPECT_FALSE (XObjectFactory::XisViewObject (plain));
        // This reference and the next have different addresses but the same real class, Pair, so
        // an answer kept per class has to be right for both.
        EXPECT_FALSE (XObjectFactory::XisViewObject (pairAsView));
        EXPECT_FALSE (XObjectFactory::XisViewObject (pairAsPlain));
    }

    // This has to drop the false kept for LateView and also the one kept for Pair, a class that is
    // not named here and only derives from LateView.
    XObjectFactory::XregisterViewKind<LateView>();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (XObjectFactory::XisViewObject (view));
        EXPECT_FALSE (XObjectFactory::XisViewObject (plain));
        // The pair is one through either base object: it holds one LateView,
        // which the check's cast finds from both.
        EXPECT_TRUE (XObjectFactory::XisViewObject (pairAsView));
        // The expected value is worked out with a cast across from the StillPlain side to the
        // LateView side. Pair inherits both publicly, so the cast succeeds and the value is true
        // here.
        EXPECT_EQ (XObjectFactory::XisViewObject (pairAsPlain),
                   dynamic_cast<const LateView*> (&pairAsPlain) != nullptr);
    }
}
