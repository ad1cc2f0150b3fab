#pragma once
#include "panels/XControlPanelContainer.h"

// What tells the page kinds apart (XControlPanelContainer):
//
//   kind     element        canvas      sizes         rows not shown        bit
//   Dorvan   DORVAN_PANEL   699 x 395   device ten    none (adds 154, 155)   7
//   Lua      LUA_PANEL      656 x 369   device ten    70 152 153 201 (+154 155) 7
//   web      WEB_PANEL      800 x 600   common three  none                   6
//   touch    TOUCH_PANEL    800 x 430   "800 x 430"   none                   3
//   PC       PC_PANEL       800 x 600   common three  none                   4
//   CAN      CAN_PANEL      800 x 600   common three  70                     5
//   mini     MINI_PANEL     800 x 600   common three  70                     5
//   Kelpo    KELPO_PANEL    800 x 600   common three  70 152 153             9
//   module   EXPANABLE_PANEL 800 x 600  common three  none                   none
//
// The common three are "800 x 600", "1000 x 750" and "1200 x 900"; the ten
// device sizes are the Vistap touch screens and the usual displays, their
// first four differing between the Dorvan and the Lua pages.
namespace XControlPanelKinds
{
    extern const XControlPanelKind dorvan;
    extern const XControlPanelKind lua;
    extern const XControlPanelKind web;
    extern const XControlPanelKind touch;
    extern const XControlPanelKind pc;
    extern const XControlPanelKind can;
    extern const XControlPanelKind mini;
    extern const XControlPanelKind kelpo;
    extern const XControlPanelKind expandable;
}
