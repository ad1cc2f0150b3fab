/*
 * Holds one constant record for each kind of panel page, which a page class passes to the common
 * container, as the Lua page does. A record joins the XML element, the class name, the list of
 * page sizes and the switches for optional rows. The size tables are private to this file and the
 * records refer to them, so several kinds can share one. Including the header matters: its extern
 * declarations give these constants external linkage, which a const at namespace scope otherwise
 * lacks.
 */
#include "panels/pages/XControlPanelKinds.h"

namespace
{
    using Size = XControlPanelKind::XPageSize;

    // Shared by six kinds, so a change here reaches all of them.
    const Size commonSizes[] = { { "800 x 600", 800, 600 }, { "1000 x 750", 1000, 750 }, { "1200 x 900", 1200, 900 } };
    const Size touchSizes[] = { { "800 x 430", 800, 430 } };

    const Size dorvanSizes[] = {
        { "Vistap50 Landscape", 699, 395 }, { "Vistap80 Landscape", 963, 601 }, { "Vistap50 Portrait", 395, 699 },
        { "Vistap80 Portrait", 601, 963 },  { "360 x 640", 360, 640 },         { "800 x 480", 800, 480 },
        { "1024 x 620", 1024, 620 },        { "1024 x 768", 1024, 768 },       { "1920 x 1080", 1920, 1080 },
        { "1366 x 768", 1366, 768 },
    };
    // Only the two Vistap50 entries differ from dorvanSizes, 656 x 369 against 699 x 395; the
    // other eight must be changed in both tables.
    const Size luaSizes[] = {
        { "Vistap50 Landscape", 656, 369 }, { "Vistap80 Landscape", 963, 601 }, { "Vistap50 Portrait", 369, 656 },
        { "Vistap80 Portrait", 601, 963 },  { "360 x 640", 360, 640 },         { "800 x 480", 800, 480 },
        { "1024 x 620", 1024, 620 },        { "1024 x 768", 1024, 768 },       { "1920 x 1080", 1920, 1080 },
        { "1366 x 768", 1366, 768 },
    };

    // Takes the array by reference so that its length is deduced; a record's count follows its
    // table when entries are added.
    template <size_t n>
    constexpr int count (const Size (&)[n])
    {
        return (int) n;
    }
}

namespace XControlPanelKinds
{
    //                              element         class                          bit  sizes                             70     152/153 201    154/155
    const XControlPanelKind dorvan { "DORVAN_PANEL", "XDorvanControlPanelContainer", 7, dorvanSizes, count (dorvanSizes), true, true, true, true };
    const XControlPanelKind lua { "LUA_PANEL", "XControlPanelLuaContainer", 7, luaSizes, count (luaSizes), false, false, false, true };
    const XControlPanelKind web { "WEB_PANEL", "XControlPanelWebContainer", 6, commonSizes, count (commonSizes), true, true, true, false };
    const XControlPanelKind touch { "TOUCH_PANEL", "XControlPanelTouchContainer", 3, touchSizes, count (touchSizes), true, true, true, false };
    const XControlPanelKind pc { "PC_PANEL", "XControlPanelPCContainer", 4, commonSizes, count (commonSizes), true, true, true, false };
    // Has the same bit, sizes and switches as mini; only the element and the class name separate
    // the two.
    const XControlPanelKind can { "CAN_PANEL", "XControlPanelCANContainer", 5, commonSizes, count (commonSizes), false, true, true, false };
    const XControlPanelKind mini { "MINI_PANEL", "XControlPanelMiniContainer", 5, commonSizes, count (commonSizes), false, true, true, false };
    const XControlPanelKind kelpo { "KELPO_PANEL", "XKelpoPanelContainer", 9, commonSizes, count (commonSizes), false, false, true, false };
    // The bit of -1 means that this kind has none. The element is matched literally when a page is
    // loaded, so its spelling has to stay as it is in the stored pages.
    const XControlPanelKind expandable { "EXPANABLE_PANEL", "XExpandableControlPanelContainer", -1, commonSizes, count (commonSizes), true, true, true, false };
}
