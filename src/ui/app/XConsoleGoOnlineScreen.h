#pragma once
#include "core/Juce.h"
#include <memory>
#include <vector>

struct XGoOnlineLists;

// The go-online screen: one row per project device with its name, the
// physical device it is mapped to, the device's online state (painted), a
// "Load to device" check box and a remark saying what going online will do;
// above them the instructions, the skip-Dante check box, the backup status
// line and the column headings. It edits the caller's lists in place: a row's
// tick sets or clears that row's connect and load flags, and the skip-Dante
// box the caller's flag.
//
// 850 pixels wide; 50 high until rows are built, then 225 + 25 per row.
// Message thread only.
class XConsoleGoOnlineScreen : public juce::Component,
                               private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 850;
    static constexpr int XFIRST_ROW_Y = 225;
    static constexpr int XROW_HEIGHT = 25;

    static constexpr juce::uint32 XGREEN = 0xff008000;
    static constexpr juce::uint32 XRED = 0xffff0000;
    static constexpr juce::uint32 XGREY = 0xff808080;
    static constexpr juce::uint32 XROW_TEXT = 0xff555555;

    XConsoleGoOnlineScreen();
    ~XConsoleGoOnlineScreen() override;

    // The single screen, made by the go-online dialog; null without it.
    static XConsoleGoOnlineScreen* XgetInstanceIfExists();

    // Keeps references to the caller's lists and skip-Dante flag (either may
    // be null), copies the load flags as the initial ones, sets the flag from
    // the SKIP_DANTE setting and builds the rows.
    void XsetGoOnlineData (XGoOnlineLists* lists, bool* skipDanteConfiguration);
    // The same on the single screen, when it exists.
    static void XsetGoOnlineDataOnScreen (XGoOnlineLists* lists, bool* skipDanteConfiguration);
    // The lists shown (null: none).
    const XGoOnlineLists* XgetGoOnlineLists() const { return lists; }

    void XbuildDeviceRows();
    void XupdateDeviceRow (int row);
    void XclearDeviceRows();
    // Ok: stores a changed skip-Dante choice in the settings file, then drops
    // the rows and every list reference.
    void XapplySelection();

    int XgetNumRows() const { return (int) rows.size(); }
    juce::Label& XgetInstructionLabel() { return instructionLabel; }
    juce::Label& XgetDanteHintLabel() { return danteHintLabel; }
    juce::Label& XgetSkipDanteCaption() { return skipDanteCaption; }
    juce::ToggleButton& XgetSkipDanteBox() { return skipDanteBox; }
    juce::Label& XgetBackupStatusLabel() { return backupStatusLabel; }
    juce::Label& XgetHeading (int index) { return *headings[(size_t) index]; }
    static constexpr int XNUM_HEADINGS = 5;

    juce::Label* XgetNameLabel (int row) const;
    juce::Label* XgetMappedLabel (int row) const;
    juce::ToggleButton* XgetLoadBox (int row) const;
    juce::Label* XgetRemarkLabel (int row) const;

    bool XhasLists() const { return lists != nullptr; }

    void paint (juce::Graphics& g) override;

private:
    struct Row
    {
        std::unique_ptr<juce::Label> name;
        std::unique_ptr<juce::Label> mapped;
        std::unique_ptr<juce::ToggleButton> box;
        std::unique_ptr<juce::Label> remark;
    };

    void buttonClicked (juce::Button* button) override;

    // Sets a row's texts, tick, box and remark from the lists; returns the
    // backup message the row asks for (empty when none) and, for a rate
    // mismatch, appends to the issue text.
    juce::String xapplyRowRule (int row, juce::String* issueText);
    void xshowBackupStatus (const juce::String& backupMessage);

    juce::String xname (int row) const;
    juce::String xmappedName (int row) const;
    int xkind (int row) const;

    juce::Label instructionLabel, danteHintLabel, skipDanteCaption, backupStatusLabel;
    juce::ToggleButton skipDanteBox;
    std::vector<std::unique_ptr<juce::Label>> headings;
    std::vector<Row> rows;

    XGoOnlineLists* lists = nullptr;
    bool* skipDante = nullptr;
    juce::Array<bool> initialLoadFlags;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGoOnlineScreen)
};
