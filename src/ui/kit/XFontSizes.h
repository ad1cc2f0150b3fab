#pragma once

// The process-wide font size record. The screens, widgets and editors read it
// when they build their fonts; XLookAndFeel::XsetFontSize is its only writer.
//
// A size choice is 0..5 with a scale; the numbering is not in order of size:
//     choice  0    4    5    1    2    3
//     scale   1.3  1.2  1.1  1.0  0.9  0.8
// Each height is its base height (30, 18, 15, 12, 11, 10) times the scale, as
// single-precision products. Before any choice is applied the record holds the
// values of choice 1.
//
// Message thread only: a plain record without a lock.
struct XFontSizes
{
    float scale = 1.0f;
    float height30 = 30.0f;
    float height18 = 18.0f;
    float height15 = 15.0f;
    float height12 = 12.0f;
    float height11 = 11.0f;
    float height10 = 10.0f;

    // The one record of the process.
    static XFontSizes& XgetFontSizes();

    // The scale of a size choice; false (and the scale untouched) outside 0..5.
    static bool XgetScaleOfChoice (int sizeChoice, float& scale);

    // Sets the scale and recomputes the six heights from it.
    void XapplyScale (float newScale);
};

// The scale of the process-wide record.
float XgetFontScale();

// The 15-point height at a size choice, without applying it: 19.5, 15, 13.5,
// 12, 18 and 16.5 for 0..5; any other choice gives that of choice 2 (13.5).
// The preferences preview a choice with it.
float XgetFontSizeHeight (int sizeChoice);
