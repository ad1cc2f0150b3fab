#pragma once

// Rounding of drawing positions to the 10-unit grid. Reached as XUtility::...
// In place, with integer division toward zero; values near the int limits
// saturate before they are divided.
struct XUtilityGrid
{
    // To the nearest grid line (+5 before the division).
    static void XroundPointToGrid (int& x, int& y);
    // Up to the next grid line (+9 before the division).
    static void XroundPointUpToGrid (int& x, int& y);
    // Down to the grid line (toward zero).
    static void XsnapPointToGrid (int& x, int& y);
    static void XsnapRectangleToGrid (int& x1, int& y1, int& x2, int& y2);
    static void XroundRectangleUpToGrid (int& x1, int& y1, int& x2, int& y2);
};
