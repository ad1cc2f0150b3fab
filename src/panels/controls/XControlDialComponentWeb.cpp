// The dial's entry in the page's object-list script and its HTML.
#include "panels/controls/XControlDialComponent.h"
#include "core/util/XUtility.h"

namespace
{
    // Indexed by dial type minus one, so the order must follow XDialType. These strings are
    // written into the page as the heading of each dial's HTML.
    const char* const commentLines[XControlDialComponent::XNUM_DIAL_TYPES] = {
        "   <!-- Round Dial -->\n",
        "   <!-- Vertical Slider -->\n",
        "   <!-- Horizontal Slider -->\n",
        "   <!-- Text Dial -->\n",
        "   <!-- Up Down Dial -->\n",
        "   <!-- Up Down Scale Dial -->\n",
        "   <!-- Option Dial -->\n",
        "   <!-- Text Dial -->\n",
        "   <!-- Vertical Simple Slider -->\n",
        "   <!-- Horizontal Simple Slider -->\n",
        "   <!-- Simple Round Dial -->\n",
        "   <!-- Radio Button Dial TEMP use Option menu -->\n",
    };

    // Says how a line ends when the ending depends on whether the dial can be controlled. NONE
    // means the suffix already completes the line.
    enum Tail { NONE, VALUE_TAIL, SELECT_TAIL };

    // Folds the listed dial types into a bit mask at compile time: types (3, 10) is 8 + 1024 =
    // 1032.
    template <typename... T>
    constexpr unsigned types (T... t)
    {
        return ((1u << t) | ...);
    }

    // One line of the page: prefix, component id, suffix, then the tail. The id falls between the
    // two strings, so "X_" and "_Obj" around id 7 become "X_7_Obj".
    struct HtmlLine
    {
        const char* prefix;
        const char* suffix;
        unsigned types;   // bit t set: dial type t writes the line
        Tail tail;
    };

    // In page order; each type writes the lines that list it.
    const HtmlLine htmlLines[] = {
        { "   <div class=\"XHorizontalSliderObject\" id=\"X_", "_Obj\" >\n", types (3, 10), NONE },
        { "   <div class=\"XVerticalSliderObject\" id=\"X_", "_Obj\" >\n", types (2, 9), NONE },
        { "   <div class=\"XDialObject\" id=\"X_", "_Obj\" >\n", types (1, 4, 5, 6, 8, 11), NONE },
        { "   <div class=\"XOptionObject\" id=\"X_", "_Obj\" >\n", types (7, 12), NONE },
        { "   <div class=\"XHorizontalSliderSlit\" id=\"X_", "_Slit\"></div>\n", types (3, 10), NONE },
        { "   <div class=\"XVerticalSliderSlit\" id=\"X_", "_Slit\"></div>\n", types (2, 9), NONE },
        { "   <div class=\"XHorizontalSliderThumb\" id=\"X_", "_Thumb\"></div>\n", types (3), NONE },
        { "   <div class=\"XHorizontalSimpleSliderThumb\" id=\"X_", "_Thumb\"></div>\n", types (10), NONE },
        { "   <div class=\"XVerticalSliderThumb\" id=\"X_", "_Thumb\"></div>\n", types (2), NONE },
        { "   <div class=\"XVerticalSimpleSliderThumb\" id=\"X_", "_Thumb\"></div>\n", types (9), NONE },
        { "   <div class=\"XDialRotateThumb\" id=\"X_", "_RotateThumb\" ></div>\n", types (1), NONE },
        { "   <div class=\"XDialSimpleRotateThumb\" id=\"X_", "_RotateThumb\" >\n", types (11), NONE },
        { "        <div class=\"XDialSimpleRotateMark\" id=\"X_", "_RotateMark\" ></div>\n</div>\n", types (11), NONE },
        { "   <div class=\"XDialThumb\" id=\"X_", "_Thumb\" ></div>\n", types (4, 8), NONE },
        { "   <div class=\"XDialIndicator\" id=\"X_", "_Indicator\" ></div>\n", types (4, 8), NONE },
        { "   <div class=\"XDialUp\" id=\"X_", "_Up\" ></div>\n", types (1, 5, 6, 11), NONE },
        { "   <div class=\"XDialDown\" id=\"X_", "_Down\" ></div>\n", types (1, 5, 6, 11), NONE },
        { "   <div class=\"XDial1X\" id=\"X_", "_1X\" ></div>\n", types (6), NONE },
        { "   <div class=\"XDial5X\" id=\"X_", "_5X\" ></div>\n", types (6), NONE },
        { "   <div class=\"XDial10X\" id=\"X_", "_10X\" ></div>\n", types (6), NONE },
        { "   <div class=\"XHorizontalSliderValueHolder\" id=\"X_", "_ValueHolder\">\n", types (3, 10), NONE },
        { "   <div class=\"XVerticalSliderValueHolder\" id=\"X_", "_ValueHolder\">\n", types (2, 9), NONE },
        { "   <div class=\"XDialValueHolder\" id=\"X_", "_ValueHolder\">\n", types (1, 4, 5, 6, 8, 11), NONE },
        { "   <input class=\"XHorizontalSliderValue\" id=\"X_", "_Value\" type=\"text\" ", types (3, 10), VALUE_TAIL },
        { "   <input class=\"XVerticalSliderValue\" id=\"X_", "_Value\" type=\"text\" ", types (2, 9), VALUE_TAIL },
        { "   <input class=\"XDialValue\" id=\"X_", "_Value\" type=\"text\" ", types (1, 4, 5, 6, 8, 11), VALUE_TAIL },
        { "   <select class=\"XOptionSelect\" id=\"X_", "_Select\" ", types (7, 12), SELECT_TAIL },
        { "   <div class=\"XControlOff\" id=\"X_", "_Off\"></div>\n   </div>\n", types (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12), NONE },
    };

    // The shift needs a type below the bit width of unsigned; the range check in XgenerateWebFiles
    // comes before the first call and limits it to 1..12.
    bool listsType (const HtmlLine& line, int type)
    {
        return (line.types & (1u << type)) != 0;
    }
}

// Writes the dial's script object in three steps: the opening with type and name, the base's
// fields, then the dial's colours and the closing brace. The HTML follows from the line table. The
// base call has to stay between opening and closing, as its output belongs inside the braces.
bool XControlDialComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                               XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    // The same id goes into the script's objName and into the element ids of the HTML, so the page
    // script can get from "X_7" to parts such as "X_7_Thumb". Changing the form in one place
    // breaks that link.
    const juce::String id (XgetComponentID());
    if (scriptStream != nullptr)
    {
        // The slot number is taken and the counter advanced before the base runs, because the base
        // receives the same counter by reference and must not meet this dial's number.
        const int n = entryCounter++;
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (n) + "] =\n{\n");
        XUtility::XwriteStringToStream (*scriptStream, "objType:\"" + XgetWebObjectType (xdialType) + "\", " + "objName:\"X_" + id
                                                           + "\", \n");
    }
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;

    auto& script = *scriptStream;
    // Only the three custom types carry colours. The text begins with a comma because it continues
    // the field list already written, and both colours are escaped since they are free text inside
    // quoted script strings.
    if (xdialType == XVERTICAL_CUSTOM_SLIDER || xdialType == XHORIZONTAL_CUSTOM_SLIDER || xdialType == XCUSTOM_ROUND_DIAL)
        XUtility::XwriteStringToStream (script, ",\nobjKnobColor:\"" + XescapeScriptText (xknobColour) + "\", " + "objRailColor:\""
                                                    + XescapeScriptText (xrailColour) + "\"");
    XUtility::XwriteStringToStream (script, "\n};\n");

    // A type outside the table still has its script entry but gets no HTML. The check also
    // protects the heading lookup and the bit test below.
    if (xdialType < 1 || xdialType > XNUM_DIAL_TYPES)
        return true;
    juce::String html (commentLines[xdialType - 1]);
    // The table order is the nesting order, so lines cannot be moved freely. For a text dial (4)
    // it picks six lines: the object div, thumb, indicator, value holder, input and the off cover.
    // The last line is written by every type and also closes the object div opened by the first.
    for (const auto& line : htmlLines)
    {
        if (! listsType (line, xdialType))
            continue;
        html << line.prefix << id << line.suffix;
        // The tail of an input also closes the value holder div opened by the line before it. An
        // option select sits in no holder, so its tail closes nothing but the select itself. A
        // dial that cannot be controlled gets a read-only input or a disabled select.
        if (line.tail == VALUE_TAIL)
            html << (xnotControllable ? "readonly></div>\n" : "></div>\n");
        else if (line.tail == SELECT_TAIL)
            html << (xnotControllable ? "disabled></select>\n" : "></select>\n");
    }
    // The HTML is gathered in one string and written in a single call after the last table line.
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}
