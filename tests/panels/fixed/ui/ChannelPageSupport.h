#pragma once
// The channel pages of the Ostra front panel item by item: a probe is one
// row of a page's layout (object id, bounds, type field, colours, text, the
// entry it is bound to and whether it carries its address), checked against
// the model object the page made at those bounds. Also the control-config
// document rewritten for one test.
#include "FrontPanelSupport.h"
#include "core/app/XResources.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/fixed/data/XParameterEntryLookup.h"
#include <functional>
#include <optional>

namespace channelpage
{
    using namespace frontpanel;

    enum Kind { GAIN = 0, MUTE = 1, DELAY = 3, LOW_SHELF = 4, HIGH_SHELF = 5, EQ = 6, HPF = 7, LPF = 8, COMPRESSOR = 9,
                ALLPASS = 15, NONE = -1 };

    using P = XProcessorControlPanelOstra;

    struct Probe
    {
        int objectId;
        juce::Rectangle<int> bounds;
        int type = 0;              // dial or button type; 0 for labels, meters and LEDs
        juce::String text {};      // label text, or on and off text of a button
        int kind = NONE;           // bound group kind, NONE for labels
        int index = 0;
        int parameter = 0;
        int band = 0;
        bool address = true;       // carries its fixed-panel address
        int channel = -1;          // -1: the page's channel
        // Buttons: off and on colour, the off text when it is not the on
        // text, REVERSE. Meters: whether a text colour is set.
        juce::String offColour = "Grey";
        juce::String onColour = "Red";
        std::optional<juce::String> offText {};
        bool reverse = false;
        bool textColour = true;
        int subscribed = -1;       // 1 or 0: on the page's subscribed controls or not; -1 not checked
    };

    // A label of the channel pages.
    inline Probe label (const juce::String& text, juce::Rectangle<int> bounds)
    {
        return { P::XLABEL, bounds, 0, text };
    }

    // A dial or slider.
    inline Probe dial (int objectId, juce::Rectangle<int> bounds, int type, int kind, int index, int parameter, int band = 0)
    {
        return { objectId, bounds, type, {}, kind, index, parameter, band };
    }

    // A toggle, with or without its texts.
    inline Probe toggle (juce::Rectangle<int> bounds, int kind, int index, int parameter, int band = 0,
                         const juce::String& text = {})
    {
        return { P::XTOGGLE_BUTTON, bounds, 10, text, kind, index, parameter, band };
    }

    // The model object of the object id at the bounds, or null.
    inline XBaseObject* madeAt (const XProcessorControlPanelOstra& page, int objectId, juce::Rectangle<int> bounds)
    {
        for (auto& object : page.XgetModelObjects())
            if (auto* item = dynamic_cast<XSizableComponent*> (object.get()); item != nullptr && object->XgetObjectID() == objectId)
            {
                int x = 0, y = 0, w = 0, h = 0;
                item->XgetBounds (x, y, w, h);
                if (juce::Rectangle<int> (x, y, w, h) == bounds)
                    return object.get();
            }
        return nullptr;
    }

    inline XDSPControlEntry* entryOf (XControlDSPData& data, int direction, int kind, int index, int channel, int parameter,
                                      int band)
    {
        return XgetGroupEntry (data.XgetParameterGroup (direction, kind, index), kind, (juce::uint8) channel, parameter,
                               (juce::uint8) band);
    }

    // Every probe against the page: the object exists once with its class,
    // type, colours and text, is bound to its entry on the device, carries
    // its address (or none), and has its view on the content in run mode.
    inline void expectProbes (const XProcessorControlPanelOstra& page, XControlDSPData& data, int direction,
                              const std::vector<Probe>& probes)
    {
        for (const auto& probe : probes)
        {
            SCOPED_TRACE (juce::String (probe.objectId) + " at " + probe.bounds.toString() + " " + probe.text);
            auto* object = madeAt (page, probe.objectId, probe.bounds);
            ASSERT_NE (object, nullptr);
            auto& item = dynamic_cast<XSizableComponent&> (*object);
            juce::String fill, border, text;
            item.XgetColours (fill, border, text);

            auto* view = viewOf (page, object);
            ASSERT_NE (view, nullptr);
            expectInitialisedInRunMode (*view);
            EXPECT_EQ (view->getParentComponent(), &page.XgetContent());

            if (probe.kind == NONE)
            {
                auto* labelItem = dynamic_cast<XDrawingLabelComponent*> (object);
                ASSERT_NE (labelItem, nullptr);
                EXPECT_EQ (labelItem->XgetLabelText(), probe.text);
                EXPECT_EQ (fill + "/" + border + "/" + text, "DarkGrey/White/White");
                continue;
            }

            auto* control = dynamic_cast<XControlBaseComponent*> (object);
            ASSERT_NE (control, nullptr);
            switch (probe.objectId)
            {
                case P::XDIAL:
                case P::XVERTICAL_SLIDER:
                case P::XHORIZONTAL_SLIDER:
                {
                    auto* dialItem = dynamic_cast<XControlDialComponent*> (object);
                    ASSERT_NE (dialItem, nullptr);
                    EXPECT_EQ (dialItem->XgetDialType(), probe.type);
                    EXPECT_EQ (fill + "/" + border + "/" + text, "DarkGrey/White/White");
                    break;
                }
                case P::XTOGGLE_BUTTON:
                {
                    auto* button = dynamic_cast<XControlButtonComponent*> (object);
                    ASSERT_NE (button, nullptr);
                    EXPECT_EQ (button->XgetButtonType(), probe.type);
                    EXPECT_EQ (button->XgetOffColour(), probe.offColour);
                    EXPECT_EQ (fill + "/" + border, probe.onColour + "/White");
                    EXPECT_EQ (button->XgetOnText(), probe.text);
                    EXPECT_EQ (button->XgetOffText(), probe.offText.value_or (probe.text));
                    EXPECT_EQ (button->XisReverse(), probe.reverse);
                    break;
                }
                case P::XVERTICAL_METER:
                    EXPECT_NE (dynamic_cast<XControlMeterComponent*> (object), nullptr);
                    if (probe.textColour)
                        EXPECT_EQ (fill + "/" + border + "/" + text, "DarkGrey/White/White");
                    else
                        EXPECT_EQ (fill + "/" + border, "DarkGrey/White");
                    break;
                case P::XLED:
                {
                    auto* led = dynamic_cast<XControlLedComponent*> (object);
                    ASSERT_NE (led, nullptr);
                    EXPECT_EQ (fill + "/" + border + "/" + text, "DarkGrey/White/White");
                    EXPECT_EQ (led->XgetFontSize(), 10);
                    EXPECT_TRUE (led->XisReverse());
                    break;
                }
                default:
                    ADD_FAILURE() << "no control of this object id on the channel pages";
            }

            const int channel = probe.channel >= 0 ? probe.channel : page.XgetChannel();
            auto* entry = entryOf (data, direction, probe.kind, probe.index, channel, probe.parameter, probe.band);
            ASSERT_NE (entry, nullptr);
            EXPECT_EQ (entry->XgetP(), probe.parameter);
            EXPECT_TRUE (bindsEntry (*control, *entry, kDevice));
            EXPECT_TRUE (control->XisOnlineMode());

            if (probe.subscribed >= 0)
            {
                const auto& subscribed = page.XgetSubscribedControls();
                EXPECT_EQ (std::count (subscribed.begin(), subscribed.end(), control), probe.subscribed);
            }
            EXPECT_EQ (control->XisLinkedChannelSkipped(), ! probe.address);
            if (probe.address)
            {
                int d = -1, k = -1;
                juce::uint8 i = 0, p = 0, c = 0, b = 0;
                control->XgetParameterAddressFields (d, k, i, p, c, b);
                EXPECT_EQ ((std::vector<int> { d, k, i, p, c, b }),
                           (std::vector<int> { direction, probe.kind, probe.index, probe.parameter, channel, probe.band }));
            }
        }
    }

    // The number of model objects of the page that the probes name.
    inline size_t countProbed (const XProcessorControlPanelOstra& page, const std::vector<Probe>& probes)
    {
        size_t n = 0;
        for (const auto& probe : probes)
            n += madeAt (page, probe.objectId, probe.bounds) != nullptr ? 1 : 0;
        return n;
    }

    // The actions a page reports, each as { action, side, channel }.
    class ActionRecorder : public XProcessorPanelActionListener
    {
    public:
        void XperformPanelAction (int action, int side, juce::uint8 channel) override
        {
            seen.push_back ({ action, side, (int) channel });
        }
        std::vector<std::vector<int>> seen;
    };

    // The row of eight output channel buttons on the content: "Ch 1" to
    // "Ch 8" at x 60 to 480, the own one slate grey, the others cornflower
    // blue, white texts.
    inline void expectOutputChannelButtons (const XProcessorControlPanelOstra& page, int own)
    {
        ASSERT_EQ (page.XgetChannelButtons().size(), 8u);
        for (int k = 0; k < 8; ++k)
        {
            auto& button = *page.XgetChannelButtons()[(size_t) k];
            EXPECT_EQ (button.getButtonText(), "Ch " + juce::String (k + 1));
            EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (60 + 60 * k, 10, 60, 30));
            EXPECT_EQ (button.getParentComponent(), &page.XgetContent());
            EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).getARGB(), k == own ? 0xff708090u : 0xff6495edu) << k;
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffffffffu);
            EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffffffffu);
        }
    }

    // The embedded control-config document changed for the life of the
    // object: the process-wide data loads the changed document.
    class RewrittenData
    {
    public:
        explicit RewrittenData (const std::function<void (juce::XmlElement&)>& change)
        {
            auto document = ostra::document();
            change (*document);
            const auto text = document->toString();
            bytes = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
            XResources::XsetOverride ([this] (const juce::String& name, int& size) -> const char*
            {
                if (name != XControlDSPData::XRESOURCE_NAME)
                    return nullptr;
                size = (int) bytes.getSize();
                return static_cast<const char*> (bytes.getData());
            });
            XControlDSPData::deleteInstance();
        }

        ~RewrittenData()
        {
            XResources::XresetOverride();
            XControlDSPData::deleteInstance();
        }

        XControlDSPData* data() const { return XControlDSPData::getInstance(); }

    private:
        juce::MemoryBlock bytes;
    };

    // The first group element of the side ("INPUTS", "OUTPUTS") with the
    // keyword and INDEX, or null.
    inline juce::XmlElement* groupElement (juce::XmlElement& document, const juce::String& side,
                                           const juce::String& keyword, int index)
    {
        if (auto* sideElement = document.getChildByName (side))
            for (auto* group : sideElement->getChildWithTagNameIterator (keyword))
                if (group->getIntAttribute ("INDEX") == index)
                    return group;
        return nullptr;
    }

    // Gives that group element another INDEX, so that lookups of the old one find nothing.
    inline void renumberGroup (juce::XmlElement& document, const juce::String& side, const juce::String& keyword,
                               int index, int newIndex)
    {
        auto* group = groupElement (document, side, keyword, index);
        ASSERT_NE (group, nullptr);
        group->setAttribute ("INDEX", newIndex);
    }
}
