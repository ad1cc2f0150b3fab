// The button's pictures (loading, pooling) and its web object.
#include "core/app/XResources.h"
#include "core/util/XUtility.h"
#include "panels/XPictureFile.h"
#include "panels/controls/XControlButtonComponent.h"
#include "text/XLocalisedText.h"

namespace
{
    enum Message { EMPTY_IMAGE = 84 };
}

// The empty test comes first, so a picture without a name is answered with false and the resources
// are not asked.
bool XControlButtonComponent::xisResourceName (const juce::String& name)
{
    return name.isNotEmpty() && XResources::XhasResource (name);
}

// Picture is passed by value but holds references, so the work here lands in the component's own
// fields. The stale mark is cleared only after a successful load. A failed one leaves the mark as
// it was, and the view can try again later.
bool XControlButtonComponent::xloadPicture (Picture picture, juce::String& errorText)
{
    if (! XPictureFile::XloadPicture (picture.name, picture.data, errorText))
        return false;
    picture.stale = false;
    return true;
}

bool XControlButtonComponent::XloadOnImage (juce::String& errorText)
{
    return xloadPicture (xonPicture(), errorText);
}

bool XControlButtonComponent::XloadOffImage (juce::String& errorText)
{
    return xloadPicture (xoffPicture(), errorText);
}

bool XControlButtonComponent::XhasOnImage() const
{
    // Both tests are needed: a failed load keeps the former bytes, and then only the stale mark
    // tells that they do not belong to the present name.
    return ! xonImageData.isEmpty() && ! xonImageStale;
}

bool XControlButtonComponent::XhasOffImage() const
{
    return ! xoffImageData.isEmpty() && ! xoffImageStale;
}

bool XControlButtonComponent::XregisterPanelImages (XHalvorinPanelImageConfig& pool, bool& errorFlag, juce::String& errorText)
{
    // The loop copies the Picture structs, not the fields behind them, so the assignments below
    // change the component itself. Off is handled before on, which also fixes the order of the
    // error lines.
    for (auto picture : { xoffPicture(), xonPicture() })
    {
        // Only a name without bytes is an error. An empty name goes to the pool even with an empty
        // block and gets a name from there.
        if (picture.name.isEmpty() || ! picture.data.isEmpty())
        {
            picture.name = pool.XmakePanelImageName (picture.data);
            picture.system = true;
        }
        else
        {
            errorFlag = true;
            errorText << XgetMessageText (EMPTY_IMAGE) << picture.name << "\n";
        }
    }
    return true;
}

// --- web object -------------------------------------------------------------------------------------------

bool XControlButtonComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                 XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const juce::String id (XgetComponentID());
    if (scriptStream != nullptr)
    {
        // The object takes the current number and moves the caller's counter on: with 4 coming in,
        // it writes G_objectList[4] and leaves 5.
        const int n = entryCounter++;
        XUtility::XwriteStringToStream (*scriptStream, "G_objectList[" + juce::String (n) + "] =\n{\n");
        XUtility::XwriteStringToStream (*scriptStream, "objType:\"" + XgetWebObjectType (xbuttonType) + "\", " + "objName:\"X_" + id
                                                           + "\", \n");
    }
    // The base is called between the opening brace and the fields below, so whatever it adds to
    // the script falls inside the same object literal.
    if (! XControlBaseComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;

    auto& script = *scriptStream;
    // Labels: every line break ("\r\n", "\n", "\r") as one blank, then escaped.
    const auto text = [] (const juce::String& label)
    { return XescapeScriptText (label.replace ("\r\n", " ").replace ("\n", " ").replace ("\r", " ")); };
    // Each group added here starts with a comma because it continues a literal that already has
    // entries.
    juce::String fields;
    if (xbuttonType == 7)
        fields << ",\nimage:\"" << XescapeScriptText (xoffImageName) << "\"";
    else if (XhasOnImageType (xbuttonType))
        fields << ",\nimage:\"" << XescapeScriptText (xoffImageName) << "\", onImage:\"" << XescapeScriptText (xonImageName) << "\"";

    if (XisActionType (xbuttonType))
        fields << ",\nobjLabel:\"" << text (xoffText) << "\", actionValue:" << xactionValue << "\n";
    else if (XisToggleType (xbuttonType) || XisMomentaryType (xbuttonType))
        fields << ",\nobjLabel:\"" << text (xoffText) << "\", " << "objOnLabel:\"" << text (xonText) << "\", " << "objOffColor:\""
               << XescapeScriptText (xoffColour) << "\", " << "reverse:" << (xreverse ? "true" : "false") << "\n";
    fields << "\n};\n";
    XUtility::XwriteStringToStream (script, fields);

    // The script entry is closed by now, so a type outside the table still leaves a complete
    // object there, but gets no page markup.
    if (xbuttonType < 1 || xbuttonType > XNUM_BUTTON_TYPES)
        return true;
    const bool action = XisActionType (xbuttonType);
    const bool momentary = XisMomentaryType (xbuttonType);
    juce::String html (action ? "   <!-- Action Button -->\n" : momentary ? "   <!-- Momentary Button -->\n" : "   <!-- Toggle Button -->\n");
    // The ids share the prefix used for objName above: component id 7 gives the object X_7 and the
    // elements X_7_Obj, X_7_Off and so on. Change both together.
    html << "   <div class=\"XButtonObject\" id=\"X_" << id << "_Obj\" >\n"
         << "   <div class=\"XButtonOffMask\" id=\"X_" << id << "_OffMask\"></div>\n"
         << "   <div class=\"XButtonName\" id=\"X_" << id << "_Name\"></div>\n"
         << "   <div class=\"XButtonAction\" id=\"X_" << id << "_Action\"></div>\n"
         << "   <div class=\"XControlOff\" id=\"X_" << id << "_Off\"></div>\n   </div>\n";
    XUtility::XwriteStringToStream (*pageStream, html);
    return true;
}
