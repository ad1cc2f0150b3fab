/*
 * Rounds coordinates in place to multiples of 10; each method differs only in the offset it has
 * added before the shared truncating division.
 */
#include "core/util/XUtilityGrid.h"
#include "core/Juce.h"
#include <climits>

namespace
{
    constexpr int kGrid = 10;

    int xroundToGrid (int v, int offset)
    {
        // Added in 64 bits and clamped, so INT_MAX gives 2147483640 instead of overflowing.
        const auto shifted = juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX,
                                           (juce::int64) v + offset);
        return (int) (shifted / kGrid * kGrid);
    }
}

void XUtilityGrid::XroundPointToGrid (int& x, int& y)
{
    // 14 becomes 19, then 10; 15 becomes 20.
    x = xroundToGrid (x, 5);
    y = xroundToGrid (y, 5);
}

void XUtilityGrid::XroundPointUpToGrid (int& x, int& y)
{
    // 11 becomes 20, while 10 becomes 19 and stays at 10.
    x = xroundToGrid (x, 9);
    y = xroundToGrid (y, 9);
}

void XUtilityGrid::XsnapPointToGrid (int& x, int& y)
{
    x = xroundToGrid (x, 0);
    y = xroundToGrid (y, 0);
}

void XUtilityGrid::XsnapRectangleToGrid (int& x1, int& y1, int& x2, int& y2)
{
    XsnapPointToGrid (x1, y1);
    XsnapPointToGrid (x2, y2);
}

void XUtilityGrid::XroundRectangleUpToGrid (int& x1, int& y1, int& x2, int& y2)
{
    XroundPointUpToGrid (x1, y1);
    XroundPointUpToGrid (x2, y2);
}
