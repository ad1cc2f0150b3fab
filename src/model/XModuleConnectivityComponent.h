#pragma once
#include "model/XConnectivityComponent.h"

class XConnectivityObjectDefinition;

// The connectivity component whose points follow from its definition: the
// DSP modules, the control-logic blocks, the network-view equipment and the
// module-based devices.
//
// The definition describes the points in four groups. Groups 0 and 3 are
// built once; group 1 repeats once per input channel (NUM_IN, property row
// 10) and group 2 once per output channel (NUM_OUT, row 11). A user-defined
// block instead gives the number of points per point type directly (the
// user counts, U_IN_t / U_OUT_t for the types 0, 1, 6, 17, 18 and 19).
//
// The rebuild keeps a point that is still of the same type and direction at
// the same position, so its links survive a change of the counts; every
// other point is released and replaced. The point of type t is made by the
// object factory as object id 280000 + t.
//
//     module->XsetNumberOfInputs (4);   // points rebuilt, links kept where they fit
//
// A count read from a file that would make either point array longer than
// XMAX_LOADED_POINTS fails the load with a log line naming the attribute.
class XModuleConnectivityComponent : public XConnectivityComponent
{
public:
    static constexpr int XNUM_POINT_TYPES = 21;
    static constexpr int XPOINT_CLASS_BASE_ID = 280000;
    // The point types a user-defined block counts, in the order they are built and written.
    static constexpr int XNUM_USER_POINT_TYPES = 6;
    static constexpr int XUSER_POINT_TYPES[XNUM_USER_POINT_TYPES] { 0, 1, 6, 17, 18, 19 };
    // Four times the model's 256-point limit: the longest point array a file may ask for.
    static constexpr int XMAX_LOADED_POINTS = 1024;

    // User counts zeroed, the connectivity initialisation, then the first
    // count choices of the definition (0 without). Builds no points.
    void XobjectInitialize() override;
    // Counts (and user counts of a user-defined block) first, then the
    // connectivity clone, which rebuilds and clones the target's points.
    void XobjectClone (XBaseObject* target, bool deep) override;
    // NUM_IN, NUM_OUT and, for a user-defined block, the user counts; false
    // when a count would make a point array longer than XMAX_LOADED_POINTS.
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // Rows 10 and 11 with the definition's count choices (not for a user-defined block).
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Rows 10 and 11 take any value, rebuild and mark the component modified.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // False (and a log line) without a connectivity definition.
    bool XreConstructIOPointsFromDefinition() override;

    // Stores the count and rebuilds, without marking the component modified.
    void XsetNumberOfInputs (int count);
    void XsetNumberOfOutputs (int count);
    // NUM_IN and NUM_OUT: the repeat counts of groups 1 and 2.
    int XgetModuleInputCount() const { return xmoduleInputs; }
    int XgetModuleOutputCount() const { return xmoduleOutputs; }

    // The user-defined block switches its user counts on when it initialises.
    void XsetUserDefinedCounts (bool userDefined) { xuserDefined = userDefined; }
    bool XhasUserDefinedCounts() const { return xuserDefined; }
    // Per point type 0-20; 0 outside. Setting does not rebuild.
    int XgetUserInputCount (int pointType) const;
    int XgetUserOutputCount (int pointType) const;
    void XsetUserInputCount (int pointType, int count);
    void XsetUserOutputCount (int pointType, int count);

    // The definition as a connectivity definition, or null.
    XConnectivityObjectDefinition* XgetConnectivityDefinition() const;

protected:
    // Places a point of the type and direction at the cursor of its array
    // (reusing the point there when it matches); advances the cursor unless
    // no point could be made.
    void xplacePoint (int pointType, int direction, const juce::String& defaultLabel, int group, int groupIndex,
                      int& inputCursor, int& outputCursor);
    // Releases and deletes the points of an array from its end down to the position.
    static void xtrimPoints (juce::Array<XIO*>& points, int from);

    int xmoduleInputs = 0;
    int xmoduleOutputs = 0;
    int xuserInputCounts[XNUM_POINT_TYPES] {};
    int xuserOutputCounts[XNUM_POINT_TYPES] {};
    bool xuserDefined = false;
};
