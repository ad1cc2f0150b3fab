#pragma once
#include "panels/controls/XControlGraphComponentListener.h"
#include "ui/panelviews/XControlGraphThumb.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/panelviews/XGraphCurveEngine.h"
#include <array>
#include <memory>
#include <vector>

class XControlGraphComponent;

// The view of a graph control: the summed frequency response of its filter
// bands over a logarithmic grid from 20 Hz to 20 kHz, with a draggable
// handle per band and a column on the right that sets the gain range and
// which curves show.
//
// Layout, W x H the view: N = W - 150 plot points (one per pixel column
// from x 30) and a plot H - 50 high from y 20; the column's controls at
// x N + 70, 70 x 20: "Magnitude" at y 30, the maximum at 70, the minimum
// at 110, "Phase" at 145. Nothing is computed below 3 points.
//
// The gain range and the two curve modes (0 automatic, 1 off, 2 on) live
// in the module's editing attributes; automatic shows the magnitude when a
// kind with gain or a cut is present (0-2, 5-9) and the phase when an
// all-pass or crossover is (3-6).
//
// Handle classes by kind: 0-2 -> 3, 3 -> 4, 4 -> 5, 5 and 6 -> 1, 7 -> 0;
// the FIR kinds have none. Message thread only.
class XGUIControlGraphComponent : public XGUIControlComponent,
                                  public XControlGraphComponentListener,
                                  public XControlGraphThumbOwner,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener
{
public:
    static constexpr int XNUM_KINDS = XGraphBandSet::XNUM_KINDS;
    static constexpr int XMAX_BANDS = XGraphBandSet::XMAX_BANDS;
    static constexpr int XMIN_WIDTH = 200;
    static constexpr int XMIN_HEIGHT = 150;
    static constexpr int XTEXT_MAGNITUDE = 318;
    static constexpr int XTEXT_PHASE = 319;
    static constexpr int XTEXT_MAX_GAIN = 320;
    static constexpr int XTEXT_MIN_GAIN = 321;

    explicit XGUIControlGraphComponent (XComponent* model);
    // Leaves the graph's listeners; thumbs, curves and controls go with it.
    ~XGUIControlGraphComponent() override;
    // A graph deleted before its view is forgotten with it; the view no
    // longer leaves its listener list.
    void XcomponentDestroyed (XComponent* component) override;

    static int XthumbClassFor (int kind);

    void XobjectInitialize() override;
    // The base's refresh (which reads the model), then the column's controls
    // and every present kind's curve.
    void XrefreshFromModel() override;
    void XobtainDataFromModel() override;
    void XoperatingMouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void XgraphValuesChanged (XControlGraphComponent* graph, int graphType) override;
    void XgraphThumbEvent (int event, int thumbClass, int kind, int band, int dx, int dy) override;
    void XgraphThumbKnobChange (int thumbClass, int kind, int band, double value) override;

    // --- state ------------------------------------------------------------------------------------------
    int XgetNumPoints() const { return xnumPoints; }
    int XgetPlotHeight() const { return xplotHeight; }
    double XgetMaximumGain() const { return xmaxGain; }
    double XgetMinimumGain() const { return xminGain; }
    bool XisMagnitudeShown() const { return xshowMagnitude; }
    bool XisPhaseShown() const { return xshowPhase; }
    bool XisKindPresent (int kind) const { return kind >= 0 && kind < XNUM_KINDS && xpresent[kind]; }
    XControlGraphThumb* XgetThumb (int kind, int band) const;
    const std::vector<double>& XgetTotalMagnitude() const { return xtotalMagnitude; }
    const std::vector<double>& XgetTotalPhase() const { return xtotalPhase; }
    const std::vector<double>& XgetKindMagnitude (int kind) const { return xmagnitude[(size_t) kind]; }
    const XGraphCurveEngine& XgetEngine() const { return xengine; }
    juce::ComboBox& XgetMaximumBox() { return xmaxBox; }
    juce::ComboBox& XgetMinimumBox() { return xminBox; }
    juce::ToggleButton& XgetMagnitudeToggle() { return xmagnitudeToggle; }
    juce::ToggleButton& XgetPhaseToggle() { return xphaseToggle; }
    // The plot position of a frequency and of a gain.
    int XxForFrequency (double frequency) const;
    int XyForGain (double gain) const;

protected:
    // The seams to the graph control: the band values in display units, a
    // band value sent, and the display settings read and stored.
    virtual void xreadBands (XGraphBandSet& bands) const;
    virtual void xsendBandValue (int kind, int role, int band, double value);
    virtual bool xreadDisplaySettings (int& magnitudeMode, int& phaseMode, double& maximum, double& minimum) const;
    virtual void xstoreDisplaySettings (int magnitudeMode, int phaseMode, double minimum, double maximum);

private:
    XControlGraphComponent* xgetGraphModel() const;
    void xreadKinds();
    void xallocateCurves();
    void xcomputeKind (int kind);
    void xcomputeAll();
    void xcombine();
    void xrebuildThumbs();
    void xpositionThumbs();
    double xknobValue (int thumbClass, int kind, int band) const;
    void xafterBandChange (int kind);
    void xstoreSettings();

    int xnumPoints = 0;
    int xplotHeight = 0;
    double xmaxGain = 40.0;
    double xminGain = -40.0;
    bool xshowMagnitude = true;
    bool xshowPhase = true;
    int xzeroLine = 0;
    bool xpresent[XNUM_KINDS] {};
    int xbandCounts[XNUM_KINDS] {};
    XGraphBandSet xbands;
    XGraphCurveEngine xengine;
    std::array<std::vector<double>, XNUM_KINDS> xmagnitude;
    std::array<std::vector<double>, XNUM_KINDS> xphase;
    std::vector<double> xtotalMagnitude;
    std::vector<double> xtotalPhase;
    std::array<std::array<std::unique_ptr<XControlGraphThumb>, XMAX_BANDS>, XNUM_KINDS> xthumbs;
    double xdragOriginX = 0.0;
    double xdragOriginY = 0.0;
    juce::ComboBox xmaxBox;
    juce::ComboBox xminBox;
    juce::ToggleButton xmagnitudeToggle;
    juce::ToggleButton xphaseToggle;
    XControlGraphComponent* xlistenedGraph = nullptr;
};
