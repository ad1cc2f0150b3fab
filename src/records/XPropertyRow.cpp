/*
 * Folds what several selected objects report into one row, with xpresent and xchoicesSet telling a
 * first contribution from a later one; Xreset clears both, so it has to run before the row serves
 * another selection.
 */
#include "records/XPropertyRow.h"

bool XPropertyRow::XsetValue (bool readOnly, const juce::var& value)
{
    if (readOnly)
        xreadOnly = true;

    if (xpresent)
    {
        // Set by the second call even when its value equals the first: it counts contributors, not
        // differences.
        xseveral = true;
        // Once one object differed the row stays mixed, whatever later ones give.
        xsameValue = xsameValue && (value == xvalue);
    }
    else
    {
        xvalue = value;
        xpresent = true;
        xsameValue = true;
    }

    return xseveral;
}

void XPropertyRow::XsetChoices (const juce::StringArray& texts, const juce::Array<int>& values)
{
    if (! xchoicesSet)
    {
        xchoicesSet = true;
        xchoiceTexts = texts;
        xchoiceValues = values;
        return;
    }

    juce::StringArray keptTexts;
    juce::Array<int> keptValues;

    for (int i = 0; i < xchoiceTexts.size(); ++i)
    {
        // Row texts "A", "B", "C" with values 1, 2, 3 met by "C", "A" leave "A", "C" with 1, 3.
        if (! texts.contains (xchoiceTexts[i]))
            continue;

        keptTexts.add (xchoiceTexts[i]);
        keptValues.add (i < xchoiceValues.size() ? xchoiceValues.getUnchecked (i) : 0);
    }

    xchoiceTexts = std::move (keptTexts);
    xchoiceValues = std::move (keptValues);
}

void XPropertyRow::Xreset()
{
    xpresent = false;
    xseveral = false;
    xreadOnly = false;
    xsameValue = false;
    xchoicesSet = false;
    xchoiceTexts.clear();
    xchoiceValues.clear();
}
