/*
 * Compares the option cards a physical device reports with those a design device expects and lays
 * the two out in paired read-only fields. The tile code reaches it through a registered callback,
 * which binds both devices to the screen of the one shared dialog. Binding computes the sections
 * and the match flag of each row; the fields, the layout and the painting then work from that
 * state. The devices must therefore be bound again whenever either one's cards change, since
 * painting does not compare anew.
 */
#include "ui/setup/cards/XDeviceCardConfigWarningDialog.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "devices/XBaseDevice.h"
#include "devices/XDorvanPhysicalDevice.h"
#include "model/XCardConnectivityComponent.h"
#include "proxies/XDorvanDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/cards/XCardScreenDrawing.h"
#include "ui/views/XProjectTileDialogs.h"

namespace
{
    // Owns the dialog: XgetInstance fills it, XdeleteInstance frees it, and it is null before the
    // first and after the second.
    XDeviceCardConfigWarningDialog* instanceDeviceCardConfigWarningDialog = nullptr;

    constexpr float kCaptionFontDeviceCardConfigWarningDialog = 15.0f;

    constexpr int kMismatchNotice = 263;
    constexpr int kOkDeviceCardConfigWarningDialog = 79;
    constexpr int kCardSectionDeviceCardConfigWarningDialog = 337;
    constexpr int kCardSlotDeviceCardConfigWarningDialog = 338;
    constexpr int kDanteSectionDeviceCardConfigWarningDialog = 657;
    constexpr int kEmptySlotDeviceCardConfigWarningDialog = 676;
    constexpr int kPhysicalColumn = 698;
    constexpr int kDesignColumn = 699;

    // Rebinds the shared dialog to the given pair and returns it as a plain component. The dialog
    // stays owned by the instance pointer above.
    juce::Component* bindForTile (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice)
    {
        auto* dialog = XDeviceCardConfigWarningDialog::XgetInstance();
        dialog->XgetScreen().XsetDevices (designDevice, physicalDevice);
        return dialog;
    }

    // The initialiser does the work: it hands the callback over during static initialisation. The
    // dialog itself is not made until the callback or XgetInstance runs.
    const bool registeredDeviceCardConfigWarningDialog = XregisterCardWarningDialog (&bindForTile);

    // Resolves a card id to its board definition. The result is null for ids of 0 or less, for the
    // unset id, without a library manager and for a definition of another kind, so callers must
    // test it.
    const XIOBoardDefinition* boardOf (int cardId)
    {
        auto* manager = XDefinitionLibraryManager::getInstance();
        return cardId > 0 && cardId != XDeviceCardConfigWarningScreen::XUNSET_CARD && manager != nullptr
                   ? dynamic_cast<const XIOBoardDefinition*> (manager->XgetDefinition (cardId))
                   : nullptr;
    }

    // A design card's definition id; 0 for none or an unset one.
    int designIdOf (const XDeviceIOCard* card)
    {
        if (card == nullptr)
            return 0;
        const int id = card->XgetObjectID();
        // An unset card becomes 0 so that it equals an empty physical slot: design id 9999999
        // turns into 0 and matches a reported 0.
        return id == XDeviceCardConfigWarningScreen::XUNSET_CARD ? 0 : id;
    }
}

// --- the screen -------------------------------------------------------------------------------------

XDeviceCardConfigWarningScreen::XDeviceCardConfigWarningScreen()
{
    // The fields are added hidden; xshowRow makes a row visible once a device pair calls for it.
    for (auto* column : { &physicalFields, &designFields })
        for (auto& field : *column)
        {
            field.setFont (juce::Font (kCaptionFontDeviceCardConfigWarningDialog));
            field.setReadOnly (true);
            field.setEnabled (false);
            addChildComponent (field);
        }
    setSize (600, XEMPTY_HEIGHT);
}

XDorvanPhysicalDevice* XDeviceCardConfigWarningScreen::xgetPhysical() const
{
    // Gives null both when no device is bound and when the bound one is of another family, so one
    // test covers both cases.
    return dynamic_cast<XDorvanPhysicalDevice*> (physicalDevice);
}

bool XDeviceCardConfigWarningScreen::xsameCard (int physicalId, int designId)
{
    // Equal ids need no definition, so two empty slots (0 and 0) match here. An empty physical
    // slot against design card 12 gets past this line, finds no board and counts as different.
    if (physicalId == designId)
        return true;
    const auto* board = boardOf (physicalId);
    return board != nullptr && board->XgetAffiliates().contains (designId);
}

void XDeviceCardConfigWarningScreen::xshowRow (int row, int physicalId, int designId, bool shown)
{
    auto& left = physicalFields[(size_t) row];
    auto& right = designFields[(size_t) row];
    // Both fields go back to the empty-slot text and grey first, because rows are reused and would
    // otherwise keep the name or the pink of the previous pair.
    for (auto* field : { &left, &right })
    {
        field->setText (XgetUIText (kEmptySlotDeviceCardConfigWarningDialog), juce::dontSendNotification);
        field->setEnabled (false);
        field->setColour (juce::TextEditor::backgroundColourId, juce::Colour (XREADONLY));
    }
    if (shown)
    {
        // An id without a board definition leaves the empty-slot text in place, even when the row
        // is marked as differing.
        if (const auto* board = boardOf (physicalId))
            left.setText (board->XgetDescription(), juce::dontSendNotification);
        if (const auto* board = boardOf (designId))
            right.setText (board->XgetDescription(), juce::dontSendNotification);
        // Reads the flag of the row, so matches must be set before xshowRow is called.
        const auto colour = juce::Colour (matches[(size_t) row] ? XREADONLY : XDIFFERS);
        left.setColour (juce::TextEditor::backgroundColourId, colour);
        right.setColour (juce::TextEditor::backgroundColourId, colour);
    }
    // A long name shows from its start in the narrow columns.
    left.setCaretPosition (0);
    right.setCaretPosition (0);
    left.setVisible (shown);
    right.setVisible (shown);
}

void XDeviceCardConfigWarningScreen::XsetDevices (XBaseDevice* design, XPhysicalDevice* physical)
{
    // Stored before anything else, because xgetPhysical below works on the member and not on the
    // argument.
    designDevice = design;
    physicalDevice = physical;
    cardSection = danteSection = {};
    numSlots = 0;
    int y = 10;

    auto* dorvan = xgetPhysical();
    if (design != nullptr && physical != nullptr && dorvan != nullptr
        && dynamic_cast<XDorvanDeviceProxy*> (dorvan->XgetProxy()) != nullptr)
    {
        // The fields stop at 24: a larger count compares 24 slots.
        if (dorvan->XisIOCardConfigurable())
            numSlots = juce::jlimit (0, XNUM_SLOTS, dorvan->XgetIOCardMax());
        if (numSlots >= 1)
        {
            // With 16 slots the section is 19 x 25 = 475 high and y becomes 495: the 10 above it,
            // its height and a gap of 10. A Dante section then starts at 495 and the screen ends
            // at 605.
            cardSection = { true, 10, (numSlots + 3) * XROW };
            y = cardSection.height + 20;
        }
        if (dorvan->XisDanteOptionAvailable())
        {
            danteSection = { true, y, XDANTE_HEIGHT };
            y += XDANTE_HEIGHT + 10;
        }
    }

    // A design device that has no card component yields null here, and its cards then count as 0,
    // that is, as empty.
    auto* cards = dynamic_cast<XCardConnectivityComponent*> (design);
    const auto physicalId = [dorvan] (int slot) { return dorvan != nullptr ? dorvan->XgetSlotCardID (slot) : 0; };
    // Runs over the 24 rows and not just numSlots, so that rows left over from a device with more
    // slots are hidden again.
    for (int i = 0; i < XNUM_SLOTS; ++i)
    {
        const int p = physicalId (i);
        const int d = cards != nullptr ? designIdOf (cards->XgetSlotCard (i)) : 0;
        matches[(size_t) i] = i >= numSlots || xsameCard (p, d);
        xshowRow (i, p, d, i < numSlots);
    }
    const int p = dorvan != nullptr ? dorvan->XgetDanteCardID() : 0;
    const int d = cards != nullptr ? designIdOf (cards->XgetDanteCard()) : 0;
    // Computed even when the Dante section is hidden, so this flag means something to the user
    // only while danteSection.shown is true.
    matches[XDANTE_ROW] = xsameCard (p, d);
    xshowRow (XDANTE_ROW, p, d, danteSection.shown);

    setBounds (0, 0, getWidth(), cardSection.shown || danteSection.shown ? y : XEMPTY_HEIGHT);
    // setBounds lays out only when the size changes, yet the section tops can move without that:
    // one slot alone and a Dante section alone both give a height of 120.
    resized();
    repaint();
}

bool XDeviceCardConfigWarningScreen::XhasOptions() const
{
    auto* dorvan = xgetPhysical();
    return dorvan != nullptr && (dorvan->XisIOCardConfigurable() || dorvan->XisDanteOptionAvailable());
}

void XDeviceCardConfigWarningScreen::resized()
{
    // 265 is the 195 before the left field, the 10 between the fields and 60 at the right edge. At
    // a width of 600 each field gets 167: the left one spans 195 to 362, the right one 372 to 539.
    const int column = (getWidth() - 265) / 2;
    const int width = juce::jmax (0, column);
    for (int i = 0; i < XNUM_ROWS; ++i)
    {
        const int y = i == XDANTE_ROW ? danteSection.top + 50 : cardSection.top + 50 + XROW * i;
        physicalFields[(size_t) i].setBounds (195, y, width, 20);
        designFields[(size_t) i].setBounds (column + 205, y, width, 20);
    }
}

void XDeviceCardConfigWarningScreen::paint (juce::Graphics& g)
{
    using namespace XCardScreenDrawing;
    g.fillAll (juce::Colour (XBACKGROUND));
    if (! XhasOptions())
    {
        XdrawNoOptionsNotice (g);
        return;
    }

    // Must stay the same formula as in resized, or the column headings no longer stand above their
    // fields.
    const int column = (getWidth() - 265) / 2;
    const auto caption = [&g] (const juce::String& text, int x, int y, bool red)
    { XdrawCaption (g, text, x, y, juce::Colour (red ? XRED : XLABEL)); };
    const auto frame = [&] (const XSection& s, int title)
    {
        XdrawSection (g, getWidth(), s.top, s.height, XgetUIText (title), juce::Colour (XFRAME), juce::Colour (XTITLE));
        caption (XgetUIText (kPhysicalColumn), 195, s.top + 25, false);
        caption (XgetUIText (kDesignColumn), column + 205, s.top + 25, false);
    };
    if (cardSection.shown)
    {
        frame (cardSection, kCardSectionDeviceCardConfigWarningDialog);
        // Captions count from 1 and rows from 0: slot 3 uses matches[2] and stands 50 below slot
        // 1, level with its fields.
        for (int n = 1; n <= numSlots; ++n)
            caption (XgetUIText (kCardSlotDeviceCardConfigWarningDialog) + juce::String (n), 75, cardSection.top + 50 + XROW * (n - 1), ! matches[(size_t) n - 1]);
    }
    if (danteSection.shown)
    {
        frame (danteSection, kDanteSectionDeviceCardConfigWarningDialog);
        caption (XgetUIText (kDanteSectionDeviceCardConfigWarningDialog), 75, danteSection.top + 50, ! matches[XDANTE_ROW]);
    }
}

// --- the dialog -------------------------------------------------------------------------------------

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstance()
{
    if (instanceDeviceCardConfigWarningDialog == nullptr)
        instanceDeviceCardConfigWarningDialog = new XDeviceCardConfigWarningDialog();
    return instanceDeviceCardConfigWarningDialog;
}

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstanceIfExists()
{
    return instanceDeviceCardConfigWarningDialog;
}

void XDeviceCardConfigWarningDialog::XdeleteInstance()
{
    // The pointer is cleared before the destructor runs, so XgetInstanceIfExists gives null
    // meanwhile and a later XgetInstance makes a new dialog.
    delete std::exchange (instanceDeviceCardConfigWarningDialog, nullptr);
}

XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog()
    : scrollWindow (std::make_unique<XScrollWindow>()), okButton (XgetUIText (kOkDeviceCardConfigWarningDialog))
{
    juce::ignoreUnused (registeredDeviceCardConfigWarningDialog);
    setName ("DeviceCardConfigWarningDialog");
    // The screen is a member of this dialog, so the scroll window is told not to delete it.
    scrollWindow->setViewedComponent (&screen, false);
    addAndMakeVisible (*scrollWindow);
    notice.setText (XgetMessageText (kMismatchNotice), juce::dontSendNotification);
    notice.setJustificationType (juce::Justification::centred);
    notice.setFont (juce::Font (kCaptionFontDeviceCardConfigWarningDialog));
    notice.setColour (juce::Label::textColourId, juce::Colour (XNOTICE_COLOUR));
    addAndMakeVisible (notice);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Comes last because it triggers resized, which places the children set up above.
    setSize (XWIDTH, XHEIGHT);
}

XDeviceCardConfigWarningDialog::~XDeviceCardConfigWarningDialog()
{
    okButton.removeListener (this);
    scrollWindow->setViewedComponent (nullptr, false);
}

void XDeviceCardConfigWarningDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The bottom 100 pixels are kept for the notice and the button: at a height of 460 the screen
    // gets 360, the notice runs from 360 to 420 and the button starts at 420.
    scrollWindow->setBounds (0, 0, w, juce::jmax (0, h - 100));
    // The screen keeps its height; the window scrolls over it.
    screen.setSize (w, screen.getHeight());
    notice.setBounds (20, h - 100, juce::jmax (0, w - 40), 60);
    okButton.setBounds ((w - XBUTTON_WIDTH) / 2, h - 40, XBUTTON_WIDTH, XBUTTON_HEIGHT);
}

void XDeviceCardConfigWarningDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XBACKGROUND_COLOUR));
}

void XDeviceCardConfigWarningDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XfinishDialog (0);
}
