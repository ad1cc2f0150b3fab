/*
 * Shows one control value as a knob, slider, level bar, step buttons, drop-down list or option
 * button, and turns input on it into new values for the model. XobtainDataFromModel copies the
 * settings and, when the dial type changes, has XupdateControlChildren build the matching
 * children, which xlayout then places. paint moves the thumbs to the current value and refreshes
 * the text, while thumb, list and label input ends in xsendValue. The areas computed by xlayout
 * are shared by painting and dragging, so both must use the same offsets. The value label is
 * created late, when something first needs it.
 */
#include "ui/panelviews/XGUIControlDialComponent.h"
#include "core/util/XTypeCast.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/controls/XControlDialComponent.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    // Initialising this constant performs the registration, before the factory is asked for the
    // class by its key; the constant itself is not read.
    const bool registeredGUIControlDialComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlDialComponent, XComponent> (
        XClassKey::XGUIControlDialComponent);

    juce::Colour colourOrDefaultGUIControlDialComponent (const juce::String& name, juce::uint32 fallback)
    {
        // The fallback serves twice: directly for an empty name, and as the default handed to the
        // name lookup.
        return name.isEmpty() ? juce::Colour (fallback) : XGUISizableComponent::XcolourFromName (name, juce::Colour (fallback));
    }

    // A number as typed: optional sign, digits with at most one point, an
    // optional exponent; blanks around it are allowed.
    bool isNumber (const juce::String& typed)
    {
        // Needed because JUCE's getDoubleValue reads whatever number the text starts with and
        // gives 0 for plain words, so bad input would otherwise become a value. "-1.5e3" passes;
        // "1.2.3" stops at the second point and fails the final test for leftover text.
        const auto text = typed.trim();
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;
        bool digits = false, point = false;
        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c >= '0' && c <= '9')
                digits = true;
            else if (c == '.' && ! point)
                point = true;
            else
                break;
        }
        // Rejects an empty text, a lone sign and a lone point.
        if (! digits)
            return false;
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            bool exponent = false;
            for (; *p >= '0' && *p <= '9'; ++p)
                exponent = true;
            // An exponent letter needs at least one digit after it, so "1e" and "1e+" are refused.
            if (! exponent)
                return false;
        }
        // Anything left over, such as the unit in "5 dB", makes the text invalid.
        return p.isEmpty();
    }
}

XGUIControlDialComponent::XGUIControlDialComponent (XComponent* model) : XGUIControlComponent (model)
{
    xminWidth = XMIN_WIDTH;
    xminHeight = XMIN_HEIGHT;
    // Switches on the "Detail Config" row, which xdetailConfigApplies refuses without this flag.
    xoffersDetailConfig = true;
}

XGUIControlDialComponent::~XGUIControlDialComponent()
{
    xdeleteChildren();
}

XControlDialComponent* XGUIControlDialComponent::xgetDialModel() const
{
    // Callers test the result for null before they use it.
    return XcachedDynamicCast<XControlDialComponent> (xmodel);
}

juce::StringArray XGUIControlDialComponent::XsplitListTexts (const juce::String& source)
{
    // Single quotes protect commas and are themselves dropped: A,'B,C', gives the three texts "A",
    // "B,C" and an empty one. An empty source gives no texts, not one empty text. After an
    // unclosed quote the rest of the source, commas included, is a single text.
    juce::StringArray tokens;
    if (source.isEmpty())
        return tokens;
    juce::String token;
    bool quoted = false;
    for (auto p = source.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '\'')
            quoted = ! quoted;
        else if (c == ',' && ! quoted)
        {
            tokens.add (token);
            token.clear();
        }
        else
            token += juce::String::charToString (c);
    }
    // The last text has no comma after it, so it is added here, even when empty.
    tokens.add (token);
    return tokens;
}

void XGUIControlDialComponent::xdeleteChildren()
{
    // Children are detached before their owners release them. The casts give the initializer list
    // one common element type.
    for (auto* child : { (juce::Component*) xbar.get(), (juce::Component*) xspeeds[2].get(), (juce::Component*) xspeeds[1].get(),
                         (juce::Component*) xspeeds[0].get(), (juce::Component*) xdown.get(), (juce::Component*) xup.get(),
                         (juce::Component*) xlist.get(), (juce::Component*) xknob.get(), (juce::Component*) xlabel.get() })
        if (child != nullptr)
            removeChildComponent (child);
    xbar.reset();
    for (int i = 2; i >= 0; --i)
        xspeeds[(size_t) i].reset();
    xdown.reset();
    xup.reset();
    xlist.reset();
    xknob.reset();
    xlabel.reset();
    // Keeps xmakeValueLabel from creating a label until the next rebuild has decided that the type
    // has one. xlabelWanted is left alone, so a label that was in use comes back with that
    // rebuild.
    xwithLabel = false;
}

void XGUIControlDialComponent::XobjectInitialize()
{
    xdeleteChildren();
    // Type 0 has no children, so any other type in the model differs from it and makes the next
    // XobtainDataFromModel rebuild.
    xdialType = 0;
    xmaxText.clear();
    xminText.clear();
    xlistSource.clear();
    xlistTexts.clear();
    xlabelLocked = false;
    xknobColour = juce::Colour (XDEFAULT_KNOB_COLOUR);
    xtrackColour = juce::Colour (XDEFAULT_TRACK_COLOUR);
    XGUIControlComponent::XobjectInitialize();
    xspeed = 1;
    // A sentinel that makes the next paint set the list's selection whatever the value is.
    xlastListValue = XNO_LIST_VALUE;
    xpressed = false;
    xlabelBounds = xarea = xknobBounds = {};
    if (auto* dial = xgetDialModel())
    {
        xknobColour = colourOrDefaultGUIControlDialComponent (dial->XgetKnobColour(), XDEFAULT_KNOB_COLOUR);
        xtrackColour = colourOrDefaultGUIControlDialComponent (dial->XgetRailColour(), XDEFAULT_TRACK_COLOUR);
    }
}

void XGUIControlDialComponent::XobtainDataFromModel()
{
    // Children are rebuilt only on demand; an ordinary refresh keeps them and updates colours,
    // font and flags in place.
    bool rebuild = false;
    if (auto* dial = xgetDialModel())
    {
        if (dial->XgetDialType() != xdialType)
        {
            xdialType = dial->XgetDialType();
            rebuild = true;
        }
        xmaxText = dial->XgetMaxLabel();
        xminText = dial->XgetMinLabel();
        // The source text is kept so that it is split again only when it has changed.
        if (dial->XgetOptionLabel() != xlistSource)
        {
            xlistSource = dial->XgetOptionLabel();
            xlistTexts = XsplitListTexts (xlistSource);
        }
        xlabelLocked = dial->XisNoTextInput();
        xknobColour = colourOrDefaultGUIControlDialComponent (dial->XgetKnobColour(), XDEFAULT_KNOB_COLOUR);
        xtrackColour = colourOrDefaultGUIControlDialComponent (dial->XgetRailColour(), XDEFAULT_TRACK_COLOUR);
        // The list's entries are filled only during a rebuild. A list with one of these flags set
        // is therefore rebuilt on each pass, although its type is the same.
        if (xdialType == 7
            && (dial->XisInputMaximum() || dial->XisOutputMaximum() || dial->XisFrequencyMaximum() || dial->XisInputLabel()
                || dial->XisOutputLabel()))
            rebuild = true;
    }
    XGUIControlComponent::XobtainDataFromModel();
    // Taken after the base class has read its own data. The copy also serves a label that is
    // created later.
    xlabelColour = xtextColour;
    if (xlabel != nullptr)
        xlabel->setColour (juce::Label::textColourId, xlabelColour);
    if (rebuild)
    {
        XupdateControlChildren();
        // During XrefreshFromModel the layout is just noted as pending, since the bounds may still
        // change.
        if (xlayoutDeferred)
            xlayoutPending = true;
        else
            xlayout();
    }
    else if (xwithLabel)
    {
        if (auto* control = XgetControlModel())
        {
            // Without a rebuild the font has to be renewed here. It is stored even when no label
            // exists yet, because xmakeValueLabel takes it from the field.
            xlabelFont = XgetViewFont ((float) control->XgetFontSize());
            if (xlabel != nullptr)
                xlabel->setFont (xlabelFont);
        }
    }
    xsetLabelEditable();
    // Both sentinels make the next paint write the list selection and the label text again, as
    // texts or limits may have changed while the value did not.
    xlastListValue = XNO_LIST_VALUE;
    xlastValue = XNO_LAST_VALUE;
    xapplyReadOnly();
    repaint();
}

void XGUIControlDialComponent::xsetLabelEditable()
{
    // The result is kept in a field for a label that does not exist yet. In setEditable the second
    // argument permits editing by double click; the last one, false, means that losing the focus
    // keeps the typed text.
    xlabelEditable = ! xlabelLocked && ! xreadOnly;
    if (xlabel != nullptr)
        xlabel->setEditable (false, xlabelEditable, false);
}

XClickableLabel* XGUIControlDialComponent::XgetValueLabel()
{
    // Creates the label if need be; the result is still null for types without one, such as the
    // list of type 7.
    xmakeValueLabel();
    return xlabel.get();
}

void XGUIControlDialComponent::xmakeValueLabel()
{
    // Can be called freely: it does nothing when the type has no label or the label already
    // exists.
    if (! xwithLabel || xlabel != nullptr)
        return;
    // Stays set, so that later rebuilds create the label at once.
    xlabelWanted = true;
    // Set up in full before it has a parent, so that no step repaints the dial.
    xlabel = std::make_unique<XClickableLabel>();
    xlabel->setFont (xlabelFont);
    xlabel->setColour (juce::Label::textColourId, xlabelColour);
    xlabel->setJustificationType (juce::Justification::centred);
    xlabel->setText (xlabelText, juce::dontSendNotification);
    xlabel->addListener (this);
    xlabel->XaddListener (this);
    xlabel->setEditable (false, xlabelEditable, false);
    xlabel->setBounds (xlabelBounds);
    xlabel->setVisible (true);
    // Where the rebuild puts it: under the knob or the step buttons, over the
    // level bar of type 8 (which goes to the back).
    int index = -1;
    // A child inserted at another child's index pushes that one forward, so the label lands just
    // beneath the knob or the up button. For the bar, one is added to the index to land above it:
    // with the bar at 0 the label gets 1.
    if (auto* lowest = xknob != nullptr ? xknob.get() : xup.get())
        index = getIndexOfChildComponent (lowest);
    else if (xbar != nullptr)
        index = getIndexOfChildComponent (xbar.get()) + 1;
    addChildComponent (xlabel.get(), index);
}

void XGUIControlDialComponent::mouseEnter (const juce::MouseEvent& e)
{
    // The pointer may reach the label's area next: the label takes it there.
    xmakeValueLabel();
    XGUIControlComponent::mouseEnter (e);
}

std::unique_ptr<juce::AccessibilityHandler> XGUIControlDialComponent::createAccessibilityHandler()
{
    // A screen reader finds the label among the dial's children; the dial
    // itself answers as any component does (no view class above it answers
    // otherwise).
    xmakeValueLabel();
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::unspecified);
}

void XGUIControlDialComponent::xapplyReadOnly()
{
    if (xlist != nullptr)
    {
        xlist->setEnabled (! xreadOnly);
        // The stop cursor may be missing; a read-only list then keeps the pointing hand.
        const auto* stop = XgetStopCursor();
        if (xreadOnly && stop != nullptr)
            xlist->setMouseCursor (stop->cursor);
        else
            xlist->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    if (xdialType >= 9 && xdialType <= 11 && xknob != nullptr)
        xknob->XsetColours (xknobColour, xtrackColour);
    for (auto* thumb : { xknob.get(), xup.get(), xdown.get(), xspeeds[0].get(), xspeeds[1].get(), xspeeds[2].get(), xbar.get() })
        if (thumb != nullptr)
            thumb->XsetNonControllable (xreadOnly);
}

void XGUIControlDialComponent::XupdateControlChildren()
{
    // Starts from nothing, so that children of the former type cannot remain. This also clears
    // xwithLabel, which is worked out anew below.
    xdeleteChildren();
    auto* control = XgetControlModel();
    // The member that receives the result owns the thumb; the component tree holds just a plain
    // pointer to it.
    const auto thumb = [this] (int type) {
        auto made = std::make_unique<XControlSliderThumb> (type, this, xreadOnly);
        addAndMakeVisible (made.get());
        return made;
    };
    // Type 7 shows its value in the list and type 12 paints its own text, so neither has a label.
    xwithLabel = xdialType >= 1 && xdialType <= 11 && xdialType != 7;
    if (xwithLabel)
    {
        xlabelFont = XgetViewFont (control != nullptr ? (float) control->XgetFontSize() : 15.0f);
        xlabelColour = xtextColour;
        xlabelText = control != nullptr ? control->XgetValueText() : juce::String();
        xsetLabelEditable();
    }
    // Each dial type selects a thumb type, and XperformThumbAction later switches on the thumb
    // type, not the dial type. Dial type 2, for example, makes thumb 7, whose drags are read as
    // vertical travel.
    switch (xdialType)
    {
        case 1: xknob = thumb (9); break;
        case 2: xknob = thumb (7); break;
        case 3: xknob = thumb (8); break;
        case 4: xknob = thumb (10); break;
        case 5:
        case 6:
            xup = thumb (12);
            xdown = thumb (13);
            // Type 6 is type 5 plus three speed buttons, thumbs 14, 15 and 16, which multiply the
            // step by 1, 5 and 10.
            if (xdialType == 6)
                for (int i = 0; i < 3; ++i)
                    xspeeds[(size_t) i] = thumb (14 + i);
            if (xspeeds[0] != nullptr)
                xspeeds[0]->XsetSelected (xspeed == 1);
            break;
        case 7:
            xlist = std::make_unique<XControlComboBox> (this);
            addAndMakeVisible (xlist.get());
            xbuildList();
            break;
        case 8:
            xbar = thumb (11);
            // The bar fills the same area as the label, so it has to lie behind it for the text to
            // show.
            xbar->toBack();
            break;
        case 9: xknob = thumb (18); break;
        case 10: xknob = thumb (19); break;
        case 11: xknob = thumb (20); break;
        default: break;
    }
    if (xlabelWanted)
        xmakeValueLabel();
    XGUIControlComponent::XupdateControlChildren();
}

void XGUIControlDialComponent::xbuildList()
{
    auto* control = XgetControlModel();
    if (xlist == nullptr || control == nullptr)
        return;
    xlist->clear (juce::dontSendNotification);
    xlist->XsetColours (xcomponentColour, xtextColour);
    // A step of zero or less would break the division below, so it counts as 1.
    const juce::int64 step = xstep > 0 ? xstep : 1;
    juce::int64 n = xrange() / step;
    // Caps the length of the list. The notice is added first and so stands at the top;
    // comboBoxChanged ignores its id.
    if (n > XMAX_LIST_STEPS)
    {
        xlist->addItem ("Too many items", XTOO_MANY_ITEMS_ID);
        n = XMAX_LIST_STEPS;
    }
    // The end is included: a range of 10 with step 5 gives n = 2 and three entries, at 0, 5 and 10
    // above the minimum, with ids 1, 6 and 11.
    for (juce::int64 i = 0; i <= n; ++i)
    {
        const juce::int64 v = xminimum + i * step;
        juce::String text;
        // Own texts are matched by position, not by value. An empty one leaves its entry out of
        // the list, while positions beyond the last text fall back to the model's text or the
        // plain number.
        if (i < xlistTexts.size())
            text = xlistTexts[(int) i];
        else
        {
            text = control->XgetRawValueText ((int) v);
            if (text.isEmpty())
                text = juce::String (v);
        }
        // The id is the distance from the minimum plus one, because JUCE reserves id 0 for
        // "nothing selected". comboBoxChanged and paint rely on the same formula.
        const juce::int64 id = v - xminimum + 1;
        if (text.isNotEmpty() && id != 0)
            xlist->addItem (text, (int) id);
    }
    xlist->setSelectedId ((int) (xclampedValue() - xminimum + 1), juce::dontSendNotification);
    xlist->setEnabled (! xreadOnly);
    xlist->addListener (this);
}

juce::int64 XGUIControlDialComponent::xclampedValue() const
{
    auto* control = XgetControlModel();
    const juce::int64 value = control != nullptr ? control->XgetCurrentValue() : 0;
    // jlimit needs its limits in ascending order, so with an inverted range the value is returned
    // as it is.
    if (xmaximum < xminimum)
        return value;
    return juce::jlimit ((juce::int64) xminimum, (juce::int64) xmaximum, value);
}

// --- layout --------------------------------------------------------------------------------------

void XGUIControlDialComponent::resized()
{
    XGUIControlComponent::resized();
    xlayout();
}

void XGUIControlDialComponent::XrefreshFromModel()
{
    // A refresh that rebuilds the children and then changes the bounds would
    // lay them out twice, first at the old size.
    xlayoutDeferred = true;
    XGUIControlComponent::XrefreshFromModel();
    xlayoutDeferred = false;
    // If a change of bounds has already run xlayout through resized, the flag is clear and no
    // second layout follows.
    if (xlayoutPending)
        xlayout();
}

void XGUIControlDialComponent::xlayout()
{
    // Cleared first, so any layout, whatever started it, settles a pending one.
    xlayoutPending = false;
    const int W = getWidth(), H = getHeight();
    int T = xtextHeight;
    xlabelBounds = {};
    xarea = {};
    xknobBounds = {};
    switch (xdialType)
    {
        case 1:
        case 11:
        {
            xlabelBounds = { 0, H - T, W, T };
            xarea = { 3, 3, W - 6, H - T - 3 };
            // The knob is a square as large as the area above the text strip permits: with W 60, H
            // 80 and T 20 the side is min (54, 57) = 54.
            const int side = juce::jmin (W - 6, H - T - 3);
            xknobBounds = { 3, 3, side, side };
            break;
        }
        case 2:
        case 9:
        {
            xlabelBounds = { 0, H - T, W, T };
            xarea = { 3, 3, W - 6, H - T - 3 };
            // The knob takes 60% of the width, but the space beside it is held between 6 and 30
            // pixels in total. With W 106, k starts at 60 and leaves 40, so it grows to 70,
            // leaving 15 on each side.
            int k = (int) (0.6 * (W - 6));
            const int margin = W - 6 - k;
            if (margin < 6)
                k = W - 12;
            else if (margin > 30)
                k = W - 36;
            // The height follows from the width, with a minimum of 15: for type 9 a k of 20 gives
            // 8, raised to 15. If the area is lower than that, the knob is cut to 2 pixels less
            // than the area so that it can still travel.
            int kh = (int) ((xdialType == 2 ? 0.7 : 0.4) * k);
            kh = juce::jmax (kh, 15);
            if (kh > xarea.getHeight())
                kh = xarea.getHeight() - 2;
            xknobBounds = { (W - 6 - k) / 2 + 3, 3, k, kh };
            break;
        }
        case 3:
        case 10:
        {
            xlabelBounds = { 0, H - T, W, T };
            xarea = { 3, 3, W - 6, H - T - 3 };
            // The same idea turned sideways: here the knob's width follows from the height of the
            // area, and the cap of W - 8 leaves 2 pixels of travel.
            int kw = (int) ((xdialType == 3 ? 0.7 : 0.4) * (H - T - 3));
            kw = juce::jmax (kw, 15);
            if (kw > W - 6)
                kw = W - 8;
            xknobBounds = { 3, 6, kw, H - T - 9 };
            break;
        }
        case 4:
            T = H - 6;
            xlabelBounds = { 3, 3, W - 16, T };
            // A 10 pixel wide level bar at the right edge; the label gets the space to its left.
            xarea = { W - 13, 3, 10, H - 6 };
            xknobBounds = xarea;
            break;
        case 8:
            T = H - 6;
            xlabelBounds = { 3, 3, W - 6, T };
            xarea = { 3, 3, W - 6, H - 6 };
            xknobBounds = xarea;
            break;
        case 5:
        case 6:
        {
            // The step buttons take a fifth of the width on either side of the label, and type 6
            // keeps the lower 30% for the speed buttons. With W 106, H 56 and type 6: a is 20, h
            // is 35, the down button starts at 83, and the speed buttons start at 3, 36 and 69.
            const int a = (int) (0.2 * (W - 6));
            const int h = xdialType == 5 ? H - 6 : (int) (0.7 * (H - 6));
            xlabelBounds = { a + 3, 3, W - 6 - 2 * a, h };
            xarea = { 3, 3, W - 6, h };
            xknobBounds = { 3, 3, a, h };
            if (xup != nullptr)
            {
                xup->XsetThumbPosition (3, 3);
                xup->XsetThumbSize (a, h);
            }
            if (xdown != nullptr)
            {
                xdown->XsetThumbPosition (W - 3 - a, 3);
                xdown->XsetThumbSize (a, h);
            }
            const int b = (W - 6) / 3;
            for (int i = 0; i < 3; ++i)
                if (auto* speed = xspeeds[(size_t) i].get())
                {
                    speed->XsetThumbPosition (3 + i * b, h + 3);
                    speed->XsetThumbSize (b, H - h - 6);
                }
            break;
        }
        case 7:
            xarea = { 3, 3, W - 6, H - 6 };
            if (xlist != nullptr)
                xlist->setBounds (xarea);
            break;
        default:
            break;
    }
    // xlabelBounds is also kept for a label created later, which takes its bounds from there.
    if (xlabel != nullptr)
        xlabel->setBounds (xlabelBounds);
    for (auto* thumb : { xknob.get(), xbar.get() })
        if (thumb != nullptr)
        {
            thumb->XsetThumbPosition (xknobBounds.getX(), xknobBounds.getY());
            thumb->XsetThumbSize (xknobBounds.getWidth(), xknobBounds.getHeight());
        }
}

juce::Rectangle<float> XGUIControlDialComponent::XgetFrame() const
{
    auto frame = getLocalBounds().toFloat();
    // A visible border of its own colour takes one pixel, which the fills of type 12 must not
    // cover.
    if (xborderColour != XgetSharedViewColour (XViewColour::XDEFAULT_BORDER) && ! xborderColour.isTransparent())
        frame = frame.reduced (1.0f);
    return frame;
}

// --- paint -----------------------------------------------------------------------------------------

void XGUIControlDialComponent::paint (juce::Graphics& g)
{
    // A dial on the screen has its label; made now, it paints after this.
    xmakeValueLabel();
    XGUIControlComponent::paint (g);
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    const juce::int64 range = xrange();
    const juce::int64 v = xclampedValue();
    // f counts from the minimum and fromTop from the maximum: with limits 0 and 200 and a value of
    // 50 they are 0.25 and 0.75. A range of zero gives 0 for both instead of a division by zero.
    const float f = range > 0 ? juce::jmax (0.0f, (float) ((double) (v - xminimum) / (double) range)) : 0.0f;
    const float fromTop = range > 0 ? (float) ((double) (xmaximum - v) / (double) range) : 0.0f;

    switch (xdialType)
    {
        case 1:
        case 11:
            if (xknob != nullptr)
                xknob->XsetFraction (fromTop);
            break;
        case 2:
        case 9:
            g.setColour (xtrackColour);
            // The track is a 3 pixel wide line that starts half a knob height below the top of the
            // area and is as long as the knob's travel, so it follows the path of the knob's
            // centre.
            g.fillRoundedRectangle ((float) ((xarea.getWidth() - 3) / 2 + xarea.getX()),
                                    (float) (xknobBounds.getHeight() / 2 + xarea.getY()), 3.0f,
                                    (float) (xarea.getHeight() - xknobBounds.getHeight()), 2.0f);
            if (xknob != nullptr)
            {
                const juce::int64 travel = xarea.getHeight() - xknobBounds.getHeight();
                // The maximum is at the top: with a travel of 40, a range of 100 and a value 25
                // below the maximum, y is 10 + 3 = 13. The product is computed in 64 bits because
                // a wide range could overflow an int.
                const int y = (int) (range > 0 ? (xmaximum - v) * travel / range : 0) + 3;
                // Must be stored as well as shown, since the next press takes the start of its
                // drag from xknobBounds.
                xknobBounds.setY (y);
                xknob->XsetThumbPosition (xknobBounds.getX(), y);
            }
            break;
        case 3:
        case 10:
            g.setColour (xtrackColour);
            g.fillRoundedRectangle ((float) xarea.getX(), (float) ((xarea.getHeight() - 3) / 2 + xarea.getY()),
                                    (float) xarea.getWidth(), 3.0f, 2.0f);
            if (xknob != nullptr)
            {
                const juce::int64 travel = xarea.getWidth() - xknobBounds.getWidth();
                // Mirrors the vertical case, but counts from the minimum, which is at the left.
                const int x = (int) (range > 0 ? (v - xminimum) * travel / range : 0) + 3;
                xknobBounds.setX (x);
                xknob->XsetThumbPosition (x, xknobBounds.getY());
            }
            break;
        case 4:
        case 8:
            for (auto* bar : { xknob.get(), xbar.get() })
                if (bar != nullptr)
                    bar->XsetFraction (f);
            break;
        case 12:
        {
            const auto frame = XgetFrame();
            // xvalue is the value this option stands for; it is dimmed while the control holds a
            // different one.
            if (v != xvalue)
            {
                g.setColour (juce::Colour (0xFF000000).withAlpha (0.5f));
                g.fillRoundedRectangle (frame, 5.0f);
            }
            if (xpressed)
            {
                g.setColour (juce::Colour (0xFFFFC0CB).withAlpha (0.4f));
                g.fillRoundedRectangle (frame, 5.0f);
            }
            const auto own = xgetDialModel() != nullptr ? xgetDialModel()->XgetRadioLabel() : juce::String();
            g.setColour (xtextColour);
            g.setFont (juce::Font ((float) control->XgetFontSize()));
            g.drawFittedText (own.isNotEmpty() ? own : control->XgetRawValueText (xvalue), frame.toNearestInt(),
                              juce::Justification::centred, 10);
            // Neither this type nor the list below has a value label, so both leave before the
            // text is updated.
            return;
        }
        case 7:
            if (xlist != nullptr && v != xlastListValue)
            {
                xlastListValue = (int) v;
                // Silent, because a notification would reach comboBoxChanged and send the value
                // just read back to the model.
                xlist->setSelectedId ((int) (v - xminimum + 1), juce::dontSendNotification);
            }
            return;
        default:
            break;
    }

    // Text set now would overwrite what the user is typing; editorHidden arranges for the update
    // afterwards.
    if (xlabel == nullptr || xlabel->isBeingEdited())
        return;
    const double current = control->XgetCurrentValue();
    // Skips the text when the value has not changed since the last paint. The sentinel is tested
    // too, so that a reset always leads to a new text.
    if (current == xlastValue && xlastValue != XNO_LAST_VALUE)
        return;
    xlastValue = current;
    juce::String text;
    // The special texts for the limits win over the formatted value. v is clamped, so a value
    // beyond a limit shows that limit's text as well.
    if (v >= xmaximum && xmaxText.isNotEmpty())
        text = xmaxText;
    else if (v <= xminimum && xminText.isNotEmpty())
        text = xminText;
    else
        text = control->XgetValueText();
    xlabel->setText (text, juce::dontSendNotification);
}

// --- input -------------------------------------------------------------------------------------------

void XGUIControlDialComponent::xsendValue (juce::int64 value)
{
    // Nothing is drawn from here; the views show the new value when they next paint from the
    // model.
    if (auto* control = XgetControlModel())
        control->XupdateNetworkDSPValue ((int) value);
}

void XGUIControlDialComponent::XoperatingMouseDown (const juce::MouseEvent&)
{
    if (xreadOnly)
        return;
    xpressed = true;
    repaint();
}

void XGUIControlDialComponent::XoperatingMouseUp (const juce::MouseEvent&)
{
    if (xreadOnly)
        return;
    xpressed = false;
    // An option button sends its own value on release, not on press.
    if (xdialType == 12)
        xsendValue (xvalue);
    repaint();
}

void XGUIControlDialComponent::XperformThumbAction (int thumbType, int action, int dx, int dy, int thumbIndex)
{
    // These thumbs are not created by this class, so the base class handles them.
    if ((thumbType >= 0 && thumbType <= 6) || thumbType == 17)
    {
        XGUIControlComponent::XperformThumbAction (thumbType, action, dx, dy, thumbIndex);
        return;
    }
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    const juce::int64 range = xrange();
    const juce::int64 value = control->XgetCurrentValue();
    // Action 0 is the press, 1 the release and 2 a drag. Steps and speed changes happen on the
    // press; a drag leaves the switch and is worked out below.
    switch (action)
    {
        case 0:
        {
            const juce::int64 step = (juce::int64) xspeed * xstep;
            switch (thumbType)
            {
                // Steps stop at the limits: with step 2, speed 5 and a maximum of 100, a value of
                // 95 goes to 100, not 105.
                case 12: xsendValue (juce::jmin ((juce::int64) xmaximum, value + step)); break;
                case 13: xsendValue (juce::jmax ((juce::int64) xminimum, value - step)); break;
                case 14:
                case 15:
                case 16:
                    xspeed = thumbType == 14 ? 1 : (thumbType == 15 ? 5 : 10);
                    for (int i = 0; i < 3; ++i)
                        if (auto* speed = xspeeds[(size_t) i].get())
                            speed->XsetSelected (i == thumbType - 14);
                    break;
                case 9:
                case 20:
                    xdragging = true;
                    // The rotary knob stays in place, so the drag starts from a position computed
                    // from the value. The added 3 is taken off again during the drag. With height
                    // 100, limits 0 and 200 and value 150 the start is 28; a dy of -10 gives d =
                    // 85 and sends 170.
                    xdragStartY = (int) (range > 0 ? (xmaximum - value) * xarea.getHeight() / range : 0) + 3;
                    break;
                case 10:
                    xdragging = true;
                    // Uses the height less 2 and no offset of 3; the drag code for thumb 10 has to
                    // match on both counts.
                    xdragStartY = (int) (range > 0 ? (xarea.getHeight() - 2) * (xmaximum - value) / range : 0);
                    break;
                case 11:
                    xdragging = true;
                    xdragStartX = (int) (range > 0 ? (value - xminimum) * xarea.getWidth() / range : 0);
                    break;
                case 7:
                case 8:
                case 18:
                case 19:
                    xdragging = true;
                    // These thumbs really move, so their drag starts from the place that paint
                    // last stored.
                    xdragStartX = xknobBounds.getX();
                    xdragStartY = xknobBounds.getY();
                    break;
                default:
                    break;
            }
            repaint();
            return;
        }
        case 1:
            xdragging = false;
            return;
        case 2:
            break;
        default:
            XUtility::XwriteLogString (1, "XGUIControlDialComponent->XperformThumbAction : Invalid Thumb action:" + juce::String (action));
            return;
    }

    juce::int64 c = 0, d = 0;
    // Holds a position between 0 and c. It captures c by reference, so each case must set c before
    // calling it.
    const auto limit = [&c] (juce::int64 position) { return juce::jmin (c, juce::jmax ((juce::int64) 0, position)); };
    switch (thumbType)
    {
        case 7:
        case 18:
            c = xarea.getHeight() - xknobBounds.getHeight();
            // Vertical positions grow downwards while values grow upwards, hence the subtraction
            // from c. The start is not changed during a drag, so dx and dy are taken as the whole
            // movement since the press.
            d = c - limit (xdragStartY + dy - 3);
            break;
        case 8:
        case 19:
            c = xarea.getWidth() - xknobBounds.getWidth();
            d = limit (xdragStartX + dx - 3);
            break;
        case 9:
        case 20:
            c = xarea.getHeight();
            d = c - limit (xdragStartY + dy - 3);
            break;
        case 10:
            c = xarea.getHeight() - 2;
            d = c - limit (xdragStartY + dy);
            break;
        case 11:
            c = xarea.getWidth();
            d = limit (xdragStartX + dx);
            break;
        default:
            return;
    }
    // A track of no length or a range of no width maps no drag.
    if (c <= 0 || range <= 0)
        return;
    // The division rounds down: with a range of 4 on a track of 40, d from 0 to 9 gives the
    // minimum and 10 the next value, and the maximum is reached only at the very end.
    xsendValue (d * range / c + xminimum);
}

void XGUIControlDialComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr || box != xlist.get())
        return;
    const int id = box->getSelectedId();
    // Id 0 means that no entry is selected, and the notice about too many items stands for no
    // value.
    if (id == XTOO_MANY_ITEMS_ID || id == 0)
        return;
    // Reverses the id formula of xbuildList: with a minimum of 0, id 6 sends 5.
    xsendValue (juce::jlimit ((juce::int64) xminimum, (juce::int64) xmaximum, (juce::int64) id + xminimum - 1));
    repaint();
}

void XGUIControlDialComponent::labelTextChanged (juce::Label* label)
{
    auto* control = XgetControlModel();
    if (label != xlabel.get() || control == nullptr)
        return;
    const auto text = label->getText();
    if (! isNumber (text))
    {
        // Puts the model's text back silently, and nothing is sent.
        label->setText (control->XgetValueText(), juce::dontSendNotification);
        return;
    }
    // The conversion does not check limits, so the result is clamped before it is compared and
    // sent.
    const juce::int64 raw = control->XconvertDisplayToValueUnchecked (text.trim().getDoubleValue());
    const juce::int64 value = juce::jlimit ((juce::int64) xminimum, (juce::int64) xmaximum, raw);
    if (value != control->XgetCurrentValue())
        xsendValue (value);
    // Even an unchanged value needs this: the label still holds the text as typed, such as "007",
    // and the next paint replaces it with the formatted one.
    xlastValue = XNO_LAST_VALUE;
    repaint();
}

void XGUIControlDialComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The editor already contains the label's text when it appears, so font and colour are applied
    // to the existing text as well.
    if (auto* control = XgetControlModel())
        editor.applyFontToAllText (juce::Font ((float) control->XgetFontSize()));
    editor.setColour (juce::TextEditor::backgroundColourId, XgetSharedViewColour (XViewColour::XDEFAULT_COMPONENT));
    editor.setColour (juce::TextEditor::textColourId, xtextColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, xtextColour);
    editor.applyColourToAllText (xtextColour);
}

void XGUIControlDialComponent::editorHidden (juce::Label*, juce::TextEditor&)
{
    // Paint leaves the label alone during editing, so the value may have moved on; the reset makes
    // the next paint write it, also after a cancelled edit.
    xlastValue = XNO_LAST_VALUE;
    repaint();
}

void XGUIControlDialComponent::XlabelPressedCallback (const juce::MouseEvent& event)
{
    // With Ctrl held, the label passes the press on to the dial, translated into the dial's
    // coordinates; other presses remain with the label for editing. The 1 marks a press and the 0
    // in XlabelClickedCallback a click.
    if (! xreadOnly && event.mods.isCtrlDown())
        XhandleChildMouseEvent (1, event.getEventRelativeTo (this));
}

void XGUIControlDialComponent::XlabelClickedCallback (const juce::MouseEvent& event)
{
    if (! xreadOnly && event.mods.isCtrlDown())
        XhandleChildMouseEvent (0, event.getEventRelativeTo (this));
}
