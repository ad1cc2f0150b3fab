/*
 * Builds small control-logic documents for the tests and gives their blocks a step that is easy to
 * predict. SetUp loads the served rows, the registrations map class keys to the test kinds, and
 * add and link then put blocks and wires into a container that doc makes on first use. A test kind
 * moves values through tables indexed by the buffer numbers its points hold, so a compile has to
 * assign those numbers before a value can pass from block to block. XinitializeProcessControl has
 * to run before the first step, because it builds the report key the step hands out.
 */
#pragma once
// What the control-logic tests share: the definition library served with
// real control-logic rows (AND____C 800100, LFB____C 800600, BUDPOUTC 800005)
// and one test row (CTLTEST_C under 800101, the OR block's id) whose
// parameters cover every duplicate policy, a row that is no control-logic
// parameter and a parameter kept out of the current values; CTLSTR__ under
// 800103 with one text parameter); and frame test
// kinds registered for those ids until the module kinds bring their own.
#include "controllogic/XCTLCompilableUserDefinedComponent.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "controllogic/XControlSchematicContainer.h"
#include "model/XIO.h"
#include "records/XDSPTargetPath.h"
#include "support/LogFileCapture.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLTestRows.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>
#include <memory>

namespace ctltest
{
    using morixtest::fakes::ScopedClassRegistration;


    // A frame test kind: each step copies input 0 to every output and
    // reports parameter 1 of the module ("Out State") when the value changed.
    template <class Base>
    class FrameTestKind : public Base
    {
    public:
        // The key is fixed from the definition name and component id the block has at this moment,
        // so a block whose id changes needs initialising again. Resetting last to void makes the
        // next valid input count as a change, even if it equals the value seen before.
        void XinitializeProcessControl() override
        {
            const juce::ScopedLock lock (this->xmoduleLock);
            key = XcreateDSPParameterID (1, this->XgetModuleDefinitionName(), this->XgetComponentID(), 9, 255, 0, 1);
            last = juce::var();
            Base::XinitializeProcessControl();
        }
        void XprocessControlModule (XCTLModuleComponent::ValueTable& values, XCTLModuleComponent::FlagTable& valid,
                                    XCTLModuleComponent::FlagTable& updated, void* reserved,
                                    XCTLModuleComponent::KeyList& keys, juce::StringArray& texts) override
        {
            const juce::ScopedLock lock (this->xmoduleLock);
            const int in = this->XgetInputBuffer (0);
            // An input without a valid value leaves the outputs and their flags as they were. This
            // is the state of an open input until something is written to its buffer.
            if (this->XgetNumberOfInputs() > 0 && valid[in] != 0)
            {
                const auto value = values[in];
                for (int i = 0; i < this->XgetNumberOfOutputs(); ++i)
                {
                    const int out = this->XgetOutputBuffer (i);
                    values.set (out, value);
                    valid.set (out, 1);
                    // Raised on every copy, also when the value is the same as before, so blocks
                    // reading this buffer are asked to step again.
                    updated.set (out, 1);
                }
                // The void test is needed because a void var turns into an empty text, which would
                // hide a first value whose text is empty. With inputs true, true, false the
                // reports are "1", nothing, then "0".
                if (value.toString() != last.toString() || last.isVoid())
                {
                    last = value;
                    // The list receives the address of the member, not a copy, so the block must
                    // outlive the use of the list and must not be initialised again before the
                    // keys are read.
                    keys.add (&key);
                    texts.add ((bool) value ? "1" : "0");
                }
            }
            // Called on both paths, so the base does its part of the step even when there was
            // nothing to copy. JUCE's CriticalSection is re-entrant, so the base may take the same
            // lock again.
            Base::XprocessControlModule (values, valid, updated, reserved, keys, texts);
        }
        juce::String key;
        juce::var last;
    };

    using LogicTestKind = FrameTestKind<XCTLCompilableComponent>;
    using BridgeTestKind = FrameTestKind<XCTLIOModuleComponent>;
    using FeedbackTestKind = FrameTestKind<XCTLFeedbackModuleComponent>;
    using UserDefinedTestKind = FrameTestKind<XCTLCompilableUserDefinedComponent>;

    class CTLFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here makes GoogleTest skip the test body, so no test runs against
            // missing definitions.
            ASSERT_TRUE (morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", morixtest::ctl::kTestRows } }));
        }

        void TearDown() override
        {
            // The manager outlives the single test, so its libraries are dropped here to keep the
            // rows from reaching the next one. The document still exists at this point; it goes
            // only with the fixture.
            if (auto* manager = XDefinitionLibraryManager::getInstance())
                manager->XclearDefinitionLibraries();
        }

        XControlSchematicContainer& doc()
        {
            if (document == nullptr)
                document.reset (dynamic_cast<XControlSchematicContainer*> (
                    XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
            return *document;
        }

        // A block of the id added to the document at (x, y).
        template <class T = XCTLCompilableComponent>
        T* add (int definitionId, const juce::String& name, int x = 0, int y = 0, int numIn = -1)
        {
            auto* object = XBaseObject::XcreateObject (definitionId, &doc());
            auto* module = dynamic_cast<T*> (object);
            // Reached both when nothing was created and when the object is not a T. Deleting null
            // does nothing, so one branch serves both, and the caller gets null with the document
            // unchanged.
            if (module == nullptr)
            {
                delete object;
                return nullptr;
            }
            // The default of -1 takes the points from the definition row, while zero or more sets
            // the number of inputs directly.
            if (numIn >= 0)
                module->XsetNumberOfInputs (numIn);
            else
                module->XreConstructIOPointsFromDefinition();
            module->XsetName (name);
            module->XsetPosition (x, y);
            module->XsetOwner (&doc());
            doc().XaddChild (module);
            return module;
        }

        static bool link (XCTLCompilableComponent* from, int output, XCTLCompilableComponent* to, int input)
        {
            // Only the source point is looked up here; the far end is named by component id and
            // point index. A null link means the connection was refused.
            return from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output,
                                                                         to->XgetComponentID(), input)
                   != nullptr;
        }

        static juce::String written (XBaseObject& object, bool full = false)
        {
            juce::MemoryOutputStream out;
            object.XsaveXML (out, full, 0, false);
            return out.toString();
        }

        ScopedClassRegistration andKind = ScopedClassRegistration::of<LogicTestKind> (XClassKey::XCTLAND____CComponent);
        ScopedClassRegistration testKind = ScopedClassRegistration::of<LogicTestKind> (XClassKey::XCTLOR_____CComponent);
        ScopedClassRegistration textKind = ScopedClassRegistration::of<LogicTestKind> (XClassKey::XCTLXOR____CComponent);
        ScopedClassRegistration feedbackKind = ScopedClassRegistration::of<FeedbackTestKind> (XClassKey::XCTLLFB____CComponent);
        ScopedClassRegistration outputKind = ScopedClassRegistration::of<BridgeTestKind> (XClassKey::XCTLBUDPOUTCComponent);
        // Declared after the registrations because members are destroyed in reverse order: the
        // document and its blocks go first, while their kinds are still registered.
        std::unique_ptr<XControlSchematicContainer> document;
    };
}
