#include "core/app/XLookAndFeelCreators.h"
#include "ui/kit/XLookAndFeel.h"
#include "ui/kit/XVistapLookAndFeel.h"

// The kit's makers of the five look-and-feels the settings' start-up owns,
// registered when the program starts, as classes register with the object
// factory.
namespace
{
    const bool registeredLookAndFeelRegistration = []
    {
        XLookAndFeelCreators creators;
        creators.application = [] { return std::shared_ptr<XApplicationLookAndFeel> (std::make_shared<XLookAndFeel>()); };
        creators.touchPanel = [] { return std::shared_ptr<juce::LookAndFeel> (std::make_shared<XVistapLookAndFeel>()); };
        creators.smallLabel = [] { return std::shared_ptr<juce::LookAndFeel> (std::make_shared<XVistapSmallLabelLookAndFeel>()); };
        creators.mediumLabel = [] { return std::shared_ptr<juce::LookAndFeel> (std::make_shared<XVistapMediumLabelLookAndFeel>()); };
        creators.largeLabel = [] { return std::shared_ptr<juce::LookAndFeel> (std::make_shared<XVistapLargeLabelLookAndFeel>()); };
        XLookAndFeelCreators::XregisterCreators (std::move (creators));
        return true;
    }();
}
