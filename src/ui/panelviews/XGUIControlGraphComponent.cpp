/*
 * Shows frequency response curves with draggable thumbs on them, next to a column of scale and
 * visibility controls. The band values of the graph control are copied into one shared set, from
 * which an engine computes a magnitude and a phase curve for each kind present; these are merged
 * into the two totals that the paint draws. Thumb moves and knob turns travel the other way: the
 * value is sent to the graph control, read back, and the curve of that kind is computed again. The
 * stages depend on each other, so read the bands, size the curve buffers, compute, combine, and
 * place the thumbs in that order. One curve point stands for one pixel of plot width, so a new
 * width needs new curves.
 */
#include "ui/panelviews/XGUIControlGraphComponent.h"
#include "core/constants/XOptionLists.h"
#include "core/object/XObjectFactory.h"
#include "panels/controls/XControlGraphComponent.h"
#include "text/XLocalisedText.h"
#include <cmath>

namespace
{
    const bool registeredGUIControlGraphComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlGraphComponent, XComponent> (
        XClassKey::XGUIControlGraphComponent);

    const juce::Colour pink (0xFFFFC0CB);
    const juce::Colour yellow (0xFFFFFF00);

    // Classes 3 and 5 carry a bandwidth in their side value and class 4 an angle; the other
    // classes have no side value to keep up to date.
    bool hasKnob (int thumbClass) { return thumbClass >= 3 && thumbClass <= 5; }
}

XGUIControlGraphComponent::XGUIControlGraphComponent (XComponent* model) : XGUIControlComponent (model)
{
    xminWidth = XMIN_WIDTH;
    xminHeight = XMIN_HEIGHT;
    // The graph is kept in a pointer of its own, so that the destructor removes the listener from
    // the same object it was added to here.
    if ((xlistenedGraph = xgetGraphModel()) != nullptr)
        xlistenedGraph->XaddGraphListener (this);
}

XGUIControlGraphComponent::~XGUIControlGraphComponent()
{
    // Null when the model was destroyed before the view, or was no graph control to begin with.
    if (xlistenedGraph != nullptr)
        xlistenedGraph->XremoveGraphListener (this);
    for (auto& kind : xthumbs)
        for (auto& thumb : kind)
            if (thumb != nullptr)
            {
                removeChildComponent (thumb.get());
                thumb.reset();
            }
    // These four are members of the view, so they are only detached here and not deleted.
    for (juce::Component* c : { (juce::Component*) &xmaxBox, (juce::Component*) &xminBox, (juce::Component*) &xmagnitudeToggle,
                                (juce::Component*) &xphaseToggle })
        removeChildComponent (c);
}

void XGUIControlGraphComponent::XcomponentDestroyed (XComponent* component)
{
    // The model is going away, so the pointer is dropped at once; otherwise the destructor would
    // remove its listener from a dead object.
    if (component != nullptr && component == xmodel)
        xlistenedGraph = nullptr;
    XGUIControlComponent::XcomponentDestroyed (component);
}

// Gives null for a null model and for a model of another type, so callers must test the result
// before using it.
XControlGraphComponent* XGUIControlGraphComponent::xgetGraphModel() const
{
    return dynamic_cast<XControlGraphComponent*> (xmodel);
}

// The class decides what a thumb can change: 0 gain only, 1 frequency only, 3 gain, frequency and
// bandwidth, 4 frequency and angle, 5 frequency and bandwidth. An unknown kind gives -1. Kinds 8
// and 9 have an entry here too, although xrebuildThumbs makes no thumbs for them.
int XGUIControlGraphComponent::XthumbClassFor (int kind)
{
    static const int classes[XNUM_KINDS] = { 3, 3, 3, 4, 5, 1, 1, 0, 1, 1 };
    return kind >= 0 && kind < XNUM_KINDS ? classes[kind] : -1;
}

// Null means either an index out of range or a band that has no thumb at present.
XControlGraphThumb* XGUIControlGraphComponent::XgetThumb (int kind, int band) const
{
    if (kind < 0 || kind >= XNUM_KINDS || band < 0 || band >= XMAX_BANDS)
        return nullptr;
    return xthumbs[(size_t) kind][(size_t) band].get();
}

// --- seams to the graph control ------------------------------------------------------------------------

void XGUIControlGraphComponent::xreadBands (XGraphBandSet& bands) const
{
    auto* graph = xgetGraphModel();
    if (graph == nullptr)
        return;
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        // The count is taken as the graph gives it; xreadKinds limits it before it is used as a
        // loop bound. The values are copied for all band slots, whatever the count.
        bands.counts[k] = graph->XgetBandCount (k);
        for (int r = 0; r < XGraphBandSet::XNUM_ROLES; ++r)
            for (int b = 0; b < XMAX_BANDS; ++b)
                bands.values[k][r][b] = graph->XgetScaledBandValue (k, r, b);
    }
    // Kind 9 also needs its coefficient block. When there is none, the copy is emptied, so that
    // coefficients from an earlier read do not stay in use.
    const auto* block = graph->XgetBandBlock (9, XGraphBandSet::XCOEFFICIENTS, 0);
    if (block != nullptr && block->getSize() > 0)
        bands.coefficients.replaceAll (block->getData(), block->getSize());
    else
        bands.coefficients.reset();
}

// The value comes in the units of the plot and is scaled by the graph on its way out, the
// counterpart of XgetScaledBandValue in xreadBands. Nothing in xbands changes here; callers follow
// with xafterBandChange to see the result.
void XGUIControlGraphComponent::xsendBandValue (int kind, int role, int band, double value)
{
    if (auto* graph = xgetGraphModel())
        graph->XupdateNetworkDSPValue (kind, role, band, graph->XscaleBandValue (kind, role, value));
}

bool XGUIControlGraphComponent::xreadDisplaySettings (int& magnitudeMode, int& phaseMode, double& maximum, double& minimum) const
{
    auto* graph = xgetGraphModel();
    return graph != nullptr && graph->XgetGraphViewAttributes (magnitudeMode, phaseMode, maximum, minimum);
}

// Takes the minimum before the maximum, while the graph call and xreadDisplaySettings take the
// maximum first. All are doubles, so the compiler would not notice a swapped pair.
void XGUIControlGraphComponent::xstoreDisplaySettings (int magnitudeMode, int phaseMode, double minimum, double maximum)
{
    if (auto* graph = xgetGraphModel())
        graph->XsetGraphViewAttributes (magnitudeMode, phaseMode, maximum, minimum);
}

// --- model ----------------------------------------------------------------------------------------------

void XGUIControlGraphComponent::XobjectInitialize()
{
    // With zero points, the next resized that finds a plot width sees a difference and allocates
    // and computes the curves.
    xnumPoints = 0;
    xplotHeight = 0;
    xmaxGain = 40.0;
    xminGain = -40.0;
    xshowMagnitude = xshowPhase = true;
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        xpresent[k] = false;
        xbandCounts[k] = 0;
        xmagnitude[(size_t) k].clear();
        xphase[(size_t) k].clear();
    }
    xtotalMagnitude.clear();
    xtotalPhase.clear();
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlGraphComponent::xreadKinds()
{
    xreadBands (xbands);
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        // Limiting the count keeps later loops inside the fixed band arrays. A negative count
        // becomes 0, which marks the kind as absent.
        xbandCounts[k] = juce::jlimit (0, XMAX_BANDS, xbands.counts[k]);
        xpresent[k] = xbandCounts[k] > 0;
    }
}

void XGUIControlGraphComponent::XobtainDataFromModel()
{
    if (xgetGraphModel() == nullptr)
        return;
    xreadKinds();
    int magnitudeMode = 0, phaseMode = 0;
    // Starts from the current limits, and from mode 0 above, so these apply when there are no
    // stored settings to read.
    double maximum = xmaxGain, minimum = xminGain;
    if (xreadDisplaySettings (magnitudeMode, phaseMode, maximum, minimum))
    {
        xmaxGain = maximum;
        xminGain = minimum;
    }
    const auto anyOf = [this] (std::initializer_list<int> kinds)
    {
        for (int k : kinds)
            if (xpresent[k])
                return true;
        return false;
    };
    // Mode 2 shows the curve, mode 0 shows it when a kind that affects it is present, and any
    // other mode hides it. With both modes 0 and only kind 3 present, the magnitude is hidden and
    // the phase shown; with only kind 5, both are shown.
    xshowMagnitude = magnitudeMode == 2 || (magnitudeMode == 0 && anyOf ({ 0, 1, 2, 5, 6, 7, 8, 9 }));
    xshowPhase = phaseMode == 2 || (phaseMode == 0 && anyOf ({ 3, 4, 5, 6 }));
    XGUIControlComponent::XobtainDataFromModel();
    // Allocation must come before computing, because xcomputeKind and xcombine skip buffers whose
    // size differs from the number of points.
    xallocateCurves();
    xcomputeAll();
    xcombine();
    xrebuildThumbs();
    xpositionThumbs();
    repaint();
}

void XGUIControlGraphComponent::XrefreshFromModel()
{
    XGUIControlComponent::XrefreshFromModel();
    if (xgetGraphModel() == nullptr)
        return;
    const auto fill = [] (juce::ComboBox& box, const XGraphScaleList& list)
    {
        // Filled only while empty, so a repeated refresh adds no duplicates. Item ids start at 1
        // because a combo box uses 0 for no selection.
        if (box.getNumItems() == 0)
            for (int i = 0; i < list.texts.size(); ++i)
                box.addItem (list.texts[i], i + 1);
    };
    fill (xmaxBox, XGRAPH_SCALE_TOP);
    fill (xminBox, XGRAPH_SCALE_BOTTOM);
    // The notice is asynchronous, so comboBoxChanged hears of it later, even though the listener
    // is added below. It stops there if the item stands for the limit already in use.
    xmaxBox.setSelectedId (XchooseGraphScaleItemId (XGRAPH_SCALE_TOP, xmaxGain), juce::sendNotificationAsync);
    xminBox.setSelectedId (XchooseGraphScaleItemId (XGRAPH_SCALE_BOTTOM, xminGain), juce::sendNotificationAsync);
    // Adding the same listener on each refresh is harmless, since a JUCE listener list holds it
    // once.
    xmaxBox.addListener (this);
    xminBox.addListener (this);
    xmagnitudeToggle.setColour (juce::ToggleButton::textColourId, pink);
    xphaseToggle.setColour (juce::ToggleButton::textColourId, yellow);
    xmagnitudeToggle.setButtonText (XgetUIText (XTEXT_MAGNITUDE));
    xphaseToggle.setButtonText (XgetUIText (XTEXT_PHASE));
    // Set without a notice, because buttonClicked would store the modes as 1 or 2 and so end the
    // automatic choice of mode 0.
    xmagnitudeToggle.setToggleState (xshowMagnitude, juce::dontSendNotification);
    xphaseToggle.setToggleState (xshowPhase, juce::dontSendNotification);
    xmagnitudeToggle.addListener (this);
    xphaseToggle.addListener (this);
    for (juce::Component* c : { (juce::Component*) &xmagnitudeToggle, (juce::Component*) &xmaxBox, (juce::Component*) &xminBox,
                                (juce::Component*) &xphaseToggle })
        addAndMakeVisible (c);
    xreadKinds();
    xallocateCurves();
    xcomputeAll();
    xcombine();
    xrebuildThumbs();
    xpositionThumbs();
    XupdateControlChildren();
    repaint();
}

// --- curves ----------------------------------------------------------------------------------------------

void XGUIControlGraphComponent::xallocateCurves()
{
    // The number of points is negative when the view is narrower than 150 pixels: a width of 100
    // gives -50, treated here as no points.
    const size_t n = (size_t) juce::jmax (0, xnumPoints);
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        auto& m = xmagnitude[(size_t) k];
        auto& p = xphase[(size_t) k];
        if (! xpresent[k] || n == 0)
        {
            m.clear();
            p.clear();
        }
        else if (m.size() != n)
        {
            // Only a buffer of the wrong size is replaced, and it then holds zeros until the kind
            // is computed. A buffer that fits keeps its curve.
            m.assign (n, 0.0);
            p.assign (n, 0.0);
        }
    }
    // The magnitude size stands for both totals, as the two are always resized together.
    if (xtotalMagnitude.size() != n)
    {
        xtotalMagnitude.assign (n, 0.0);
        xtotalPhase.assign (n, 0.0);
    }
}

void XGUIControlGraphComponent::xcomputeKind (int kind)
{
    auto& m = xmagnitude[(size_t) kind];
    // Does nothing for an absent kind or a buffer not yet allocated for this width, so callers may
    // pass any valid kind. The phase buffer needs no check, being sized along with the magnitude.
    if (! xpresent[kind] || m.size() != (size_t) xnumPoints || xnumPoints < 1)
        return;
    xengine.XcomputeKind (kind, xbands, xnumPoints, m.data(), xphase[(size_t) kind].data());
}

void XGUIControlGraphComponent::xcomputeAll()
{
    for (int k = 0; k < XNUM_KINDS; ++k)
        xcomputeKind (k);
}

// Merges the curves already computed, without computing them again. The gain limits are part of
// the merge, so a new limit needs this step but not xcomputeAll.
void XGUIControlGraphComponent::xcombine()
{
    if (xnumPoints < 1 || xtotalMagnitude.size() != (size_t) xnumPoints)
        return;
    // Pointers of absent kinds stay null; the flags in present tell the engine which ones it may
    // read.
    const double* m[XNUM_KINDS] {};
    const double* p[XNUM_KINDS] {};
    bool present[XNUM_KINDS] {};
    for (int k = 0; k < XNUM_KINDS; ++k)
        if (xpresent[k] && xmagnitude[(size_t) k].size() == (size_t) xnumPoints)
        {
            present[k] = true;
            m[k] = xmagnitude[(size_t) k].data();
            p[k] = xphase[(size_t) k].data();
        }
    XGraphCurveEngine::Xcombine (present, m, p, xnumPoints, xminGain, xmaxGain, xtotalMagnitude.data(), xtotalPhase.data());
}

// --- thumbs ------------------------------------------------------------------------------------------------

void XGUIControlGraphComponent::xrebuildThumbs()
{
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        // Kinds above 7 get no thumbs. For an absent kind the count is 0, which removes the thumbs
        // it had.
        const int count = (k <= 7 && xpresent[k]) ? xbandCounts[k] : 0;
        for (int b = 0; b < XMAX_BANDS; ++b)
        {
            auto& thumb = xthumbs[(size_t) k][(size_t) b];
            // Only missing thumbs are made and only surplus ones removed, so a thumb that stays
            // keeps its active state and its side value.
            if (b < count && thumb == nullptr)
            {
                thumb = std::make_unique<XControlGraphThumb> (XthumbClassFor (k), this, b, k, xreadOnly);
                thumb->XsetActive (false);
                addAndMakeVisible (thumb.get());
            }
            else if (b >= count && thumb != nullptr)
            {
                removeChildComponent (thumb.get());
                thumb.reset();
            }
        }
    }
}

int XGUIControlGraphComponent::XxForFrequency (double frequency) const
{
    return (int) (XgetGraphAxisFraction (frequency) * xnumPoints + 30.0);
}

// Maps the top limit to y 20 and the bottom limit to the lower edge of the plot. With limits 40
// and -40 and a height of 200, a gain of 0 gives 40 * 200 / 80 + 20 = 120. Equal limits would
// divide by zero, so they give the top edge.
int XGUIControlGraphComponent::XyForGain (double gain) const
{
    const double range = xmaxGain - xminGain;
    return range != 0.0 ? (int) ((xmaxGain - gain) * xplotHeight / range + 20.0) : 20;
}

double XGUIControlGraphComponent::xknobValue (int thumbClass, int kind, int band) const
{
    if (thumbClass == 4)
        return xbands.values[kind][XGraphBandSet::XANGLE][band] / 179.9;
    return (xbands.values[kind][XGraphBandSet::XBANDWIDTH][band] - 0.01) / 3.99;
}

void XGUIControlGraphComponent::xpositionThumbs()
{
    // the plot y of 0 dB as the paint draws it
    const double range = xmaxGain - xminGain;
    // Counted from the top of the plot, without the margin of 20. Limits 80 and -40 with a height
    // of 240 give 240 - 40 * 240 / 120 = 160. With the magnitude hidden the line lies in the
    // middle.
    xzeroLine = (xshowMagnitude && range != 0.0) ? (int) (xplotHeight - (0.0 - xminGain) * xplotHeight / range) : xplotHeight / 2;
    for (int k = 0; k < XNUM_KINDS; ++k)
    {
        if (! xpresent[k])
            continue;
        const int thumbClass = XthumbClassFor (k);
        for (int b = 0; b < XMAX_BANDS; ++b)
        {
            auto* thumb = xthumbs[(size_t) k][(size_t) b].get();
            if (thumb == nullptr)
                continue;
            // This is a reference, so the floor of 20 is written into xbands as well and lasts
            // until the bands are next read.
            auto& frequency = xbands.values[k][XGraphBandSet::XFREQUENCY][b];
            if ((thumbClass == 0 || thumbClass == 3) && frequency < 20.0)
                frequency = 20.0;
            int x = XxForFrequency (juce::jmax (frequency, 1.0e-9));
            // Classes without a gain sit on the zero line; the others sit at the height of their
            // gain.
            int y = (thumbClass == 1 || thumbClass == 4 || thumbClass == 5) ? xzeroLine + 20
                                                                            : XyForGain (xbands.values[k][XGraphBandSet::XGAIN][b]);
            // The inner jmax keeps the upper limit from falling below the lower one while the plot
            // has little or no size.
            x = juce::jlimit (30, juce::jmax (30, xnumPoints), x);
            y = juce::jlimit (20, juce::jmax (20, xplotHeight), y);
            thumb->XsetCentre (x, y);
            if (thumb->XisActive() && hasKnob (thumbClass))
            {
                const double value = xknobValue (thumbClass, k, b);
                // A knob turn comes back here through xafterBandChange, and the comparison skips
                // the call when the thumb already shows that value.
                if (value != thumb->XgetSideValue())
                    thumb->XsetSideValue (value);
            }
        }
    }
}

void XGUIControlGraphComponent::XoperatingMouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        for (auto& kind : xthumbs)
            for (auto& thumb : kind)
                if (thumb != nullptr && thumb->XisActive())
                    thumb->XsetActive (false);
}

// Reads the bands back after a send, so the view shows what the graph control now holds and not
// what was asked for. Only the changed kind is computed again; the other curves go into the merge
// as they are.
void XGUIControlGraphComponent::xafterBandChange (int kind)
{
    xreadBands (xbands);
    xcomputeKind (kind);
    xcombine();
    xpositionThumbs();
    repaint();
}

// Event 0 is the press, 1 the release and 2 a drag. The origin is fixed at the press and not moved
// by drags, so dx and dy must be counted from the press and not from the previous event.
void XGUIControlGraphComponent::XgraphThumbEvent (int event, int thumbClass, int kind, int band, int dx, int dy)
{
    if (xgetGraphModel() == nullptr || kind < 0 || kind >= XNUM_KINDS || band < 0 || band >= XMAX_BANDS)
        return;
    auto* pressed = xthumbs[(size_t) kind][(size_t) band].get();
    if (event == 0)
    {
        // Deactivates the others first, so that at most one thumb is active after a press.
        for (auto& list : xthumbs)
            for (auto& thumb : list)
                if (thumb != nullptr && thumb.get() != pressed && thumb->XisActive())
                    thumb->XsetActive (false);
        if (pressed != nullptr)
        {
            pressed->XsetActive (true);
            if (hasKnob (thumbClass))
                pressed->XsetSideValue (xknobValue (thumbClass, kind, band));
            // The centre includes the plot margins of 30 and 20, which the drag below takes off
            // again.
            xdragOriginX = pressed->XgetCentre().x;
            xdragOriginY = pressed->XgetCentre().y;
        }
        return;
    }
    if (event == 1)
    {
        xdragOriginX = xdragOriginY = 0.0;
        return;
    }
    if (event != 2 || thumbClass < 0 || thumbClass > 5)
        return;
    // Class 0 moves only vertically and class 1 only horizontally; a class 3 thumb passes both
    // tests and sends two values per drag.
    const bool gain = thumbClass == 0 || thumbClass == 2 || thumbClass == 3;
    const bool frequency = thumbClass != 0;
    if (gain && xplotHeight > 0)
    {
        // The inverse of XyForGain, held within the plot. With limits 40 and -40, height 200,
        // origin 120 and dy -50, c is 50 and the gain sent is 40 - 80 * 50 / 200 = 20.
        const double c = juce::jlimit (0.0, (double) xplotHeight, xdragOriginY + dy - 20.0);
        xsendBandValue (kind, XGraphBandSet::XGAIN, band, xmaxGain - (xmaxGain - xminGain) * c / xplotHeight);
    }
    if (frequency && xnumPoints > 0)
    {
        const double c = juce::jlimit (0.0, (double) xnumPoints, xdragOriginX + dx - 30.0);
        // The plot width spans three decades from 20 to 20000. With 600 points, origin 230 and dx
        // 0, c is 200, so the exponent is 1 + log10 (20) and the frequency sent is 200.
        xsendBandValue (kind, XGraphBandSet::XFREQUENCY, band, std::pow (10.0, 3.0 * c / xnumPoints + std::log10 (20.0)));
    }
    xafterBandChange (kind);
}

void XGUIControlGraphComponent::XgraphThumbKnobChange (int thumbClass, int kind, int band, double value)
{
    if (xgetGraphModel() == nullptr || kind < 0 || kind >= XNUM_KINDS)
        return;
    // Turns the 0 to 1 knob position back into a bandwidth of 0.01 to 4 or an angle of 0 to 179.9.
    // Other classes return without a send or a redraw.
    if (thumbClass == 3 || thumbClass == 5)
        xsendBandValue (kind, XGraphBandSet::XBANDWIDTH, band, value * 3.99 + 0.01);
    else if (thumbClass == 4)
        xsendBandValue (kind, XGraphBandSet::XANGLE, band, value * 179.9);
    else
        return;
    xafterBandChange (kind);
}

void XGUIControlGraphComponent::XgraphValuesChanged (XControlGraphComponent*, int graphType)
{
    if (xgetGraphModel() == nullptr)
        return;
    if (graphType == XALL_GRAPH_TYPES)
    {
        // Any band count may have changed, so the buffers and thumbs are brought into line before
        // the curves are computed.
        xreadKinds();
        xallocateCurves();
        xrebuildThumbs();
        xcomputeAll();
    }
    else if (graphType >= 0 && graphType < XNUM_KINDS)
    {
        // For a single type the band counts and the set of thumbs stay as they are; only the
        // values and that one curve are renewed.
        xreadBands (xbands);
        xcomputeKind (graphType);
    }
    xcombine();
    xpositionThumbs();
    repaint();
}

// --- column ------------------------------------------------------------------------------------------------

void XGUIControlGraphComponent::xstoreSettings()
{
    // The zero line depends on the gain limits and on whether the magnitude is shown, and thumbs
    // without a gain sit on it.
    xpositionThumbs();
    repaint();
    // Stores 2 or 1 and never 0, so after a user's change the automatic choice no longer applies.
    xstoreDisplaySettings (xshowMagnitude ? 2 : 1, xshowPhase ? 2 : 1, xminGain, xmaxGain);
}

void XGUIControlGraphComponent::comboBoxChanged (juce::ComboBox* box)
{
    const int id = box->getSelectedId();
    if (box == &xmaxBox && id >= 1 && id <= 9)
    {
        // Worked out from the id and not from the item text, so the order of the list must match:
        // id 1 is 80 and id 9 is 0. The lower box runs from -10 for id 1 to -80 for id 8, which
        // keeps the two limits at least 10 apart.
        const double value = 80.0 - 10.0 * (id - 1);
        // An unchanged limit ends here, so the selection made by a refresh does not store settings
        // again.
        if (value == xmaxGain)
            return;
        xmaxGain = value;
    }
    else if (box == &xminBox && id >= 1 && id <= 8)
    {
        const double value = -10.0 * id;
        if (value == xminGain)
            return;
        xminGain = value;
    }
    else
        return;
    xcombine();
    xstoreSettings();
}

void XGUIControlGraphComponent::buttonClicked (juce::Button* button)
{
    if (button == &xmagnitudeToggle)
        xshowMagnitude = button->getToggleState();
    else if (button == &xphaseToggle)
        xshowPhase = button->getToggleState();
    else
        return;
    // The curves are computed whether shown or not, so a toggle needs no new computation.
    xstoreSettings();
}

// --- layout and painting ---------------------------------------------------------------------------------

void XGUIControlGraphComponent::resized()
{
    XGUIControlComponent::resized();
    // Leaves 30 pixels at the left for gain labels and 120 at the right for phase labels and the
    // column; the 50 below are 20 above the plot and 30 under it. A view 750 wide has 600 points.
    const int n = getWidth() - 150;
    xplotHeight = getHeight() - 50;
    // Curves hold values and not pixels, so a change of height alone does not touch them. The
    // thumbs are placed again in either case, at the end.
    if (n != xnumPoints)
    {
        xnumPoints = n;
        xallocateCurves();
        if (n >= 1)
        {
            xrebuildThumbs();
            xcomputeAll();
            xcombine();
        }
    }
    xmagnitudeToggle.setBounds (n + 70, 30, 70, 20);
    xmaxBox.setBounds (n + 70, 70, 70, 20);
    xminBox.setBounds (n + 70, 110, 70, 20);
    xphaseToggle.setBounds (n + 70, 145, 70, 20);
    xpositionThumbs();
}

void XGUIControlGraphComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    const int n = xnumPoints, h = xplotHeight;
    const auto fn = (float) n, fh = (float) h;
    // lines of width 1 on the pixels from the given corner
    g.setColour (pink);
    g.drawRoundedRectangle (fn + 65.5f, 25.5f, 80.0f, 110.0f, 5.0f, 1.0f);
    g.setColour (yellow);
    g.drawRoundedRectangle (fn + 65.5f, 140.5f, 80.0f, 30.0f, 5.0f, 1.0f);
    g.setColour (juce::Colours::lightgrey);
    g.setFont (juce::Font (15.0f));
    g.drawText (XgetUIText (XTEXT_MAX_GAIN), n + 70, 50, 70, 20, juce::Justification::centredLeft, false);
    g.drawText (XgetUIText (XTEXT_MIN_GAIN), n + 70, 90, 70, 20, juce::Justification::centredLeft, false);
    // Without plot width only the frames and captions of the column are painted.
    if (n < 1)
        return;

    g.setColour (juce::Colours::white);
    g.drawRect (30, 20, n, h, 1);
    const double range = xmaxGain - xminGain;
    if (xshowMagnitude && range > 0.0)
    {
        // Pixels per 10 dB, cut to a whole number: a height of 200 over a range of 80 gives 25, so
        // the lines run from 20 to 220. A step of 0 would put all lines on one row, so the loop
        // then draws none.
        const int step = (int) (h * 10 / range);
        g.setColour (pink);
        int y = 20;
        for (int db = (int) xmaxGain; db >= xminGain && step > 0; db -= 10, y += step)
        {
            g.drawHorizontalLine (y, 30.0f, 30.0f + fn);
            g.drawText (juce::String (db), 5, y - 10, 23, 20, juce::Justification::centredRight, false);
        }
    }
    if (xshowPhase)
    {
        const int step = (int) (h * 90 / 360);
        const char* labels[] = { "-180", "-90", "0", "90", "180" };
        g.setColour (yellow);
        for (int i = 0; i < 5; ++i)
        {
            const int y = 20 + i * step;
            g.drawHorizontalLine (y, 30.0f, 30.0f + fn);
            g.drawText (labels[i], n + 35, y - 10, 30, 20, juce::Justification::centredLeft, false);
        }
    }
    xzeroLine = (xshowMagnitude && range != 0.0) ? (int) (h - (0.0 - xminGain) * h / range) : h / 2;

    g.setColour (juce::Colours::white);
    for (double decade : { 20.0, 200.0, 2000.0, 20000.0 })
    {
        const int x = XxForFrequency (decade);
        g.drawVerticalLine (x, 20.0f, fh + 20.0f);
        g.drawText (juce::String ((int) decade), x - 20, h + 20, 40, 20, juce::Justification::centred, false);
        if (decade < 20000.0)
            for (int t = 1; t <= 8; ++t)
                g.drawVerticalLine (XxForFrequency (decade + t * decade / 2.0), 20.0f, fh + 20.0f);
    }

    // The grid above is painted even without a curve. The size test keeps the loops below inside
    // the buffers, and a range of 0 would be a divisor.
    if (xtotalMagnitude.size() != (size_t) n || range == 0.0)
        return;
    if (xshowMagnitude)
    {
        juce::Path path;
        // The path starts and ends on the zero line, so the fill covers the area between the curve
        // and 0 dB. The last point lies at n + 29, as the first is at 30.
        path.startNewSubPath (30.0f, (float) (xzeroLine + 20));
        for (int i = 0; i < n; ++i)
            path.lineTo ((float) (i + 30), (float) ((xmaxGain - xtotalMagnitude[(size_t) i]) * h / range + 20.0));
        path.lineTo (fn + 29.0f, (float) (xzeroLine + 20));
        path.closeSubPath();
        g.setColour (pink.withAlpha (0.5f));
        g.fillPath (path);
        g.setColour (juce::Colours::red);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    if (xshowPhase)
    {
        juce::Path path;
        path.startNewSubPath (30.0f, (float) (h / 2 + 20));
        for (int i = 0; i < n; ++i)
            path.lineTo ((float) (i + 30), (float) ((3.1416 - xtotalPhase[(size_t) i]) * h / 6.2832 + 20.0));
        path.lineTo (fn + 29.0f, (float) (h / 2 + 20));
        path.closeSubPath();
        g.setColour (yellow.withAlpha ((juce::uint8) 0x80));
        g.fillPath (path);
        g.setColour (juce::Colours::white);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}
