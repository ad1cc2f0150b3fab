/*
 * Reads one IO board from its element and builds, from its two point limits, the list of counts a
 * user may pick.
 */
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XDefinitionTokens.h"
#include "definitions/XDefinitionXml.h"

int XIOBoardDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XConnectivityObjectDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    ioFixed = XDefinitionXml::XreadFlag (*element, "IOFIX");
    master = XDefinitionXml::XreadFlag (*element, "MASTER");
    cardModuleId = element->hasAttribute ("CARD_MODULE_ID") ? XDefinitionXml::XreadInteger (*element, "CARD_MODULE_ID")
                                                             : kNoCardModule;
    numOfPoints = XDefinitionXml::XreadInteger (*element, "NUM_OF_POINTS");
    // NUM_OF_POINTS must be read before this, as it stands in for a missing minimum. Both limits
    // are then equal, and no choices are built.
    minNumOfPoints = element->hasAttribute ("MIN_NUM_OF_POINTS") ? XDefinitionXml::XreadInteger (*element, "MIN_NUM_OF_POINTS")
                                                                  : numOfPoints;
    supportRate = element->hasAttribute ("SUPPORT_RATE") ? XDefinitionXml::XreadInteger (*element, "SUPPORT_RATE")
                                                         : kEveryRateMode;

    // Emptied first so that a second load does not append to the first.
    affiliates.clear();
    for (const auto& token : XDefinitionTokens::XsplitList (XDefinitionXml::XreadText (*element, "AFFELIATES")))
        affiliates.add (XDefinitionXml::XparseInteger (token));

    sku = XDefinitionXml::XreadText (*element, "SKU");

    pointChoices.clear();
    pointChoiceTexts.clear();
    // Limits 4 and 6 give the choices 4, 5 and 6; a minimum of 0, or one not below the maximum,
    // leaves both lists empty.
    if (minNumOfPoints > 0 && minNumOfPoints < numOfPoints)
        for (int v = minNumOfPoints; v <= numOfPoints; ++v)
        {
            pointChoices.add (v);
            pointChoiceTexts.add (juce::String (v));
        }
    return id;
}
