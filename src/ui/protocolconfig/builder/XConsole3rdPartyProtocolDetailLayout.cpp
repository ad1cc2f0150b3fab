// The detail screen's layout and painting.
#include "definitions/XGenericProtocolDefinition.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"

namespace
{
    // Height of captions and single-line editors, in pixels like the other measures here.
    constexpr int rowHeight = 20;

    // A caption 5 below the section top and its editor 20 lower.
    void placePair (juce::Component& label, juce::Component& editor, int x, int width, int top)
    {
        label.setBounds (x, top + 5, width, rowHeight);
        editor.setBounds (x, top + 25, width, rowHeight);
    }

    void show (juce::Component& c, bool visible) { c.setVisible (visible); }
}

// Places the sections from top to bottom, each starting where the last one ended, and notes their
// top and height in areas, from which paint draws the frames and captions. Call it after a change
// to rows, transport or framing; without a protocol it does nothing.
void XConsole3rdPartyProtocolDetailScreen::XlayoutScreen()
{
    auto* d = description();
    // Sizing the rows and the screen can lead back here through listeners; the flag stops such a
    // nested call, and the setter restores it when the method ends.
    if (layingOut || d == nullptr)
        return;
    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    // Emptied first, so a section not placed in this pass, such as the UDP list under TCP, counts
    // as not shown in paint.
    areas = {};
    // Starts from the present width, so a layout can widen the page but does not narrow it.
    int width = juce::jmax (getWidth(), minimumWidth);

    // Header.
    titleLabel.setBounds (0, 5, width, 30);
    placePair (nameLabel, nameEditor, 40, 300, 40);
    placePair (descriptionLabel, descriptionEditor, 360, 300, 40);
    placePair (manufacturerLabel, manufacturerEditor, 680, 180, 40);
    placePair (idLabel, idEditor, 880, 80, 40);
    areas[header] = { 40, 50, true };

    // Network transport.
    const int transportTop = 110;
    const bool udp = d->XgetTransport() == XGenericProtocolDescription::X_TRANSPORT_UDP;
    // The server port needs both UDP and the server toggle, so a toggle value left set under TCP
    // does not bring it up.
    const bool server = udp && d->XgetNeedUDPServer();
    placePair (transportLabel, transportSelector, 60, 120, transportTop);
    placePair (remotePortLabel, remotePortEditor, 200, 80, transportTop);
    // The right edge of the last control in this line: 200 + 80 for the remote port, 480 with the
    // UDP controls, 580 with the server port, 450 under TCP.
    int transportEnd = 280;
    for (auto* c : std::initializer_list<juce::Component*> { &localPortLabel, &localPortEditor, &needUDPServerToggle })
        show (*c, udp);
    for (auto* c : std::initializer_list<juce::Component*> { &serverPortLabel, &serverPortEditor })
        show (*c, server);
    show (tcpKeepToggle, ! udp);
    if (udp)
    {
        placePair (localPortLabel, localPortEditor, 300, 80, transportTop);
        needUDPServerToggle.setBounds (400, transportTop + 25, 80, rowHeight);
        transportEnd = 480;
        if (server)
        {
            placePair (serverPortLabel, serverPortEditor, 500, 80, transportTop);
            transportEnd = 580;
        }
    }
    else
    {
        tcpKeepToggle.setBounds (300, transportTop + 25, 150, rowHeight);
        transportEnd = 450;
    }
    areas[transport] = { transportTop, 50, true };

    // Framing.
    const int framingTop = transportTop + 50 + 20;
    placePair (frameLabel, frameSelector, 60, 120, framingTop);
    const int type = d->XgetFrameType();
    int x = 200;
    const std::pair<juce::Component*, juce::Component*> framingPairs[] = {
        { &startByteLabel, &startByteEditor }, { &stopByteLabel, &stopByteEditor }, { &lengthLabel, &lengthEditor }
    };
    // Type 1 uses start and stop bytes, type 2 the stop bytes, type 3 the length, and the others
    // none of them. Shown pairs close up to the left, so under type 2 the stop bytes stand at 200.
    const bool framingShown[] = { type == 1, type == 1 || type == 2, type == 3 };
    for (int i = 0; i < 3; ++i)
    {
        show (*framingPairs[i].first, framingShown[i]);
        show (*framingPairs[i].second, framingShown[i]);
        if (framingShown[i])
        {
            placePair (*framingPairs[i].first, *framingPairs[i].second, x, 80, framingTop);
            x += 100;
        }
    }
    // Takes back the gap after the last pair: two pairs leave x at 400 and end at 380. With no
    // pair it is 180, the right edge of the selector.
    const int framingEnd = x - 20;
    areas[framing] = { framingTop, 50, true };

    // Parameters, tables, messages.
    int end = layoutParameters (true, framingTop + 50 + 40);
    end = layoutParameters (false, end + 20);

    const int tablesTop = end + 40;
    addTableButton.setVisible (editable);
    addTableButton.setBounds (60, tablesTop + 5, 170, 25);
    int y = tablesTop + 35;
    for (int i = 0; i < tableEditors.size(); ++i)
    {
        auto* editor = tableEditors[i];
        editor->setTopLeftPosition (60, y);
        // The editor sizes itself first, because the button, the page width and the next row
        // depend on its new size.
        editor->XupdateSize();
        // Null on a read-only page: no row buttons were made, and the array returns null for an
        // index out of range.
        if (auto* button = tableDeleteButtons[i])
            button->setBounds (editor->getWidth() + 70, y + 20, 100, 25);
        width = juce::jmax (width, editor->getWidth() + 160);
        y += editor->getHeight() + 10;
    }
    areas[tables] = { tablesTop, y - tablesTop, true };

    const int messagesTop = y + 40;
    addMessageButton.setVisible (editable);
    addMessageButton.setBounds (60, messagesTop + 5, 100, 25);
    y = messagesTop + 40;
    for (int i = 0; i < messageEditors.size(); ++i)
    {
        auto* editor = messageEditors[i];
        editor->setTopLeftPosition (60, y);
        editor->XupdateLayout();
        // The buttons lie over the right end of the editor, which starts at 60. An editor 900 wide
        // ends at 960, with the copy button from 740 to 840 and the delete button from 850 to 950.
        // They were added after the editor and so sit in front of it.
        if (auto* button = copyMessageButtons[i])
            button->setBounds (editor->getWidth() - 160, y + 20, 100, 25);
        if (auto* button = deleteMessageButtons[i])
            button->setBounds (editor->getWidth() - 50, y + 20, 100, 25);
        width = juce::jmax (width, editor->getWidth() + 160);
        y += editor->getHeight() + 10;
    }
    areas[messages] = { messagesTop, y - messagesTop, true };
    end = y;

    // Start-up and periodic messages: the lists of the transport only.
    const bool lists[] = { ! udp, ! udp, udp };
    // Indexed by list number, in step with the visibility flags above.
    juce::TextButton* addButtons[] = { &addStartUpButton, &addTCPPeriodicButton, &addUDPPeriodicButton };
    for (int list = 0; list < 3; ++list)
    {
        auto& p = polling[(size_t) list];
        // The other transport's lists are hidden but keep their rows and entries, so switching
        // back shows them again.
        addButtons[list]->setVisible (lists[list] && editable);
        for (auto& caption : pollingCaptions[(size_t) list])
            caption.setVisible (lists[list] && ! p.rows.isEmpty());
        for (auto* row : p.rows)
            row->setVisible (lists[list]);
        for (auto* button : p.deleteButtons)
            button->setVisible (lists[list]);
        if (lists[list])
        {
            end = layoutPolling (list, end + 40);
            for (auto* row : p.rows)
                width = juce::jmax (width, row->getWidth() + 160);
        }
    }

    // The header lines may reach further than the rows, so they count too. The title is then
    // placed again to be centred over the final width.
    width = juce::jmax (width, transportEnd, framingEnd);
    titleLabel.setBounds (0, 5, width, 30);
    setSize (width, end + 20);
    // Needed when sections moved but the total size stayed the same, since setSize then repaints
    // nothing.
    repaint();
}

// Lays out the key or the device parameters and returns the bottom of the section, from which the
// caller goes on.
int XConsole3rdPartyProtocolDetailScreen::layoutParameters (bool key, int top)
{
    auto& rows = key ? keyRows : deviceRows;
    auto& buttons = deleteButtonsFor (key);
    auto& add = key ? addKeyButton : addDeviceButton;
    juce::Label* captions[] = { key ? &keyNameCaption : &deviceNameCaption, key ? &keyTypeCaption : &deviceTypeCaption,
                                key ? &keyDefaultCaption : &deviceDefaultCaption };
    add.setVisible (editable);
    add.setBounds (60, top + 5, 40, rowHeight);
    captions[0]->setBounds (120, top + 5, 200, rowHeight);
    captions[1]->setBounds (340, top + 5, 140, rowHeight);
    captions[2]->setBounds (500, top + 5, 200, rowHeight);
    for (int i = 0; i < rows.size(); ++i)
    {
        rows[i]->setBounds (60, top + 30 + i * 25, 660, 25);
        if (auto* button = buttons[i])
            button->setBounds (720, top + 30 + i * 25, 60, 20);
    }
    // The caption line takes 30 and each row 25, so three rows make 105 and an empty list 30.
    const int height = rows.size() * 25 + 30;
    areas[key ? keys : devices] = { top, height, true };
    return top + height;
}

// Returns the bottom of the section. An empty list is 35 high, just the button; with rows, the
// captions start at 40 and the first row at 60.
int XConsole3rdPartyProtocolDetailScreen::layoutPolling (int list, int top)
{
    auto& p = polling[(size_t) list];
    juce::TextButton* addButtons[] = { &addStartUpButton, &addTCPPeriodicButton, &addUDPPeriodicButton };
    addButtons[list]->setBounds (60, top + 5, 200, 25);
    int y = top + 35;
    if (! p.rows.isEmpty())
    {
        auto& captions = pollingCaptions[(size_t) list];
        captions[0].setBounds (60, top + 40, 120, rowHeight);
        captions[1].setBounds (200, top + 40, 100, rowHeight);
        captions[2].setBounds (320, top + 40, 150, rowHeight);
        y = top + 60;
        for (int i = 0; i < p.rows.size(); ++i)
        {
            auto* row = p.rows[i];
            row->setTopLeftPosition (60, y);
            row->XupdateLayout();
            if (auto* button = p.deleteButtons[i])
                button->setBounds (row->getWidth() + 60, y, 100, rowHeight);
            y += row->getHeight() + 3;
        }
    }
    // In the order of the list numbers; another order would record the area under the wrong
    // section.
    const Section sections[] = { tcpStart, tcpPeriodic, udpPeriodic };
    areas[sections[list]] = { top, y - top, true };
    return y;
}

void XConsole3rdPartyProtocolDetailScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    if (working == nullptr)
        return;
    const int w = getWidth();

    // The coloured frames hold a section with its caption above it.
    auto frame = [&] (Section s, juce::uint32 colour)
    {
        // The frame starts 17 above the section, to take in the 15 high caption, and ends 2 below
        // it: a section at 110 with height 50 is framed from 93 to 162.
        const auto& a = areas[s];
        g.setColour (juce::Colour (colour));
        g.drawRoundedRectangle (30.0f, (float) a.top - 17.0f, (float) (w - 60), (float) a.height + 19.0f, 5.0f, 1.0f);
    };
    frame (header, 0xff000000);
    frame (transport, 0xff000000);
    frame (framing, 0xff000000);
    frame (keys, 0xffff0000);
    frame (devices, 0xffff0000);
    frame (tables, 0xff0000ff);

    g.setColour (juce::Colour (sectionColour));
    for (const auto& a : areas)
        if (a.shown)
            g.drawRoundedRectangle (50.0f, (float) a.top, (float) (w - 100), (float) a.height, 5.0f, 1.0f);

    const auto& texts = XgetSectionTexts();
    g.setColour (juce::Colour (captionColour));
    g.setFont (12.0f);
    // In the order of XgetSectionTexts, as one index serves both. The header is left out because
    // it has no caption.
    const Section captioned[] = { transport, framing, keys, devices, tables, messages, tcpStart, tcpPeriodic, udpPeriodic };
    for (int i = 0; i < (int) std::size (captioned); ++i)
    {
        const auto& a = areas[captioned[i]];
        if (! a.shown)
            continue;
        // The first two captions are short titles; the longer ones get 700, or 800 beyond 130
        // characters, and are cut with an ellipsis if they still do not fit.
        const int textWidth = i < 2 ? 200 : (texts[i].length() > 130 ? 800 : 700);
        g.drawText (texts[i], 50, a.top - 15, textWidth, 15, juce::Justification::centredLeft, true);
    }
}
