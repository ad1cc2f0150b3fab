/*
 * Loads the placement attributes of a component the user can drag into a design, and works out how
 * many of it a design may hold along with the message for a refusal.
 */
#include "definitions/XDragableDefinition.h"
#include "definitions/XDefinitionXml.h"
#include "text/XLocalisedText.h"
#include <algorithm>
#include <limits>

int XDragableDefinition::XloadXML (const juce::XmlElement* element)
{
    const int id = XManufacturerDefinition::XloadXML (element);
    if (id == 0)
        return 0;
    image = XDefinitionXml::XreadText (*element, "IMAGE");
    dragCursor = XDefinitionXml::XreadText (*element, "DRAG_CUR");
    dragType = XDefinitionXml::XreadText (*element, "DRAG_TYPE");
    displayOrder = XDefinitionXml::XreadInteger (*element, "DISPLAY_ORDER");
    limitedObject = XDefinitionXml::XreadFlag (*element, "LIMITED_OBJ");
    totalLimit = XDefinitionXml::XreadInteger (*element, "TOTAL_LIMIT");
    return id;
}

int XDragableDefinition::XgetInstanceLimit (int perCoreLimit, int numCores) const
{
    if (! limitedObject)
        return -1;
    // Multiplied in 64 bits, since 100000 per core on 50000 cores would overflow an int; the clamp
    // below turns that into 2147483647.
    const auto product = (juce::int64) perCoreLimit * numCores;
    if (product == 0)
        return totalLimit;
    const int limit = (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                          (juce::int64) std::numeric_limits<int>::max(), product);
    // With 4 per core and 2 cores the product is 8: a total limit of 6 gives 6, a total limit of 0
    // leaves 8.
    return totalLimit != 0 ? std::min (limit, totalLimit) : limit;
}

juce::String XDragableDefinition::XgetInstanceLimitMessage (int limit) const
{
    return XgetMessageText (122) + "\"" + XgetDescription() + "\"" + XgetMessageText (164) + juce::String (limit)
         + XgetMessageText (165);
}
