/*
 * Holds the shared scale with the heights derived from it, and answers previews from a separate
 * table that leaves the record alone.
 */
#include "ui/kit/XFontSizes.h"

namespace
{
    constexpr float scales[6] = { 1.3f, 1.0f, 0.9f, 0.8f, 1.2f, 1.1f };
}

XFontSizes& XFontSizes::XgetFontSizes()
{
    static XFontSizes sizes;
    return sizes;
}

bool XFontSizes::XgetScaleOfChoice (int sizeChoice, float& scale)
{
    if (sizeChoice < 0 || sizeChoice > 5)
        return false;
    scale = scales[sizeChoice];
    return true;
}

void XFontSizes::XapplyScale (float newScale)
{
    scale = newScale;
    // Computed from the fixed base heights, not the current ones, so applying scales repeatedly
    // does not compound them.
    height30 = 30.0f * scale;
    height18 = 18.0f * scale;
    height15 = 15.0f * scale;
    height12 = 12.0f * scale;
    height11 = 11.0f * scale;
    height10 = 10.0f * scale;
}

float XgetFontScale()
{
    return XFontSizes::XgetFontSizes().scale;
}

float XgetFontSizeHeight (int sizeChoice)
{
    // These are 15 times the entries of scales, such as 15 x 1.3 = 19.5 for choice 0; change both
    // together.
    switch (sizeChoice)
    {
        case 0: return 19.5f;
        case 1: return 15.0f;
        case 3: return 12.0f;
        case 4: return 18.0f;
        case 5: return 16.5f;
        default: return 13.5f;
    }
}
