#pragma once
// Control-logic definition rows for tests: real rows of the library
// (BUDPOUTC 800005, AND____C 800100, LFB____C 800600) and two test rows:
// CTLTEST_ under 800101 (the OR block's id), whose parameters cover every
// duplicate policy, a DSP row that is no control-logic parameter, a
// parameter kept out of the current values and one without a policy; and
// CTLSTR__ under 800103 (the XOR block's id) with one text parameter.
// Served as the body of "BernowCTLComponentConf_xml".
//
// embeddedLibraryBody() gives the body of the library the application
// carries, for tests and fuzz targets of the real block kinds.
#include "core/app/XResources.h"
#include <cstring>
#include <string>

namespace morixtest::ctl
{
    // The LIBRARY element's body of the embedded control-logic library
    // (empty when the resource is missing).
    inline std::string embeddedLibraryBody()
    {
        int size = 0;
        const char* data = XResources::XgetNamedResource ("BernowCTLComponentConf_xml", size);
        if (data == nullptr)
            return {};
        const std::string text (data, strnlen (data, (size_t) size));
        const auto open = text.find ("<LIBRARY>");
        const auto close = text.find ("</LIBRARY>");
        if (open == std::string::npos || close == std::string::npos || close < open)
            return {};
        return text.substr (open + 9, close - open - 9);
    }

    inline const char* const kTestRows = R"ROWS(
    <DEFINITION ID="800005" NAME="BUDPOUTC" DESC="UDP Client (Binary Output)" DISPLAY_ORDER="126" CAT1="CTL_NETWORKIO" IS_SIGNAL_OUTPUT="TRUE" IMAGE="comp_bernow.png" DRAG_CUR="cursor_dsp.cur" DRAG_TYPE="BernowDSPTreeItem">
      <IO G_1_T_19_IN="1" IN_1="TRUE"/>
      <CTL_PARAMETER ID="0" NAME="Byte Stream Value" VT="4" DEFAULT="0" D_STEP="1" MODTYPE="9" DUPLICATE_POLICY="MODULE" NO_PRESET="TRUE"/>
      <CTL_PARAMETER ID="1" NAME="IP Address" VT="3" DEFAULT="" MODTYPE="0" DUPLICATE_POLICY="MODULE" NO_PRESET="TRUE"/>
      <CTL_PARAMETER ID="2" NAME="UDP Remote Port" VT="2" DEFAULT="" MODTYPE="0" DUPLICATE_POLICY="MODULE" NO_PRESET="TRUE"/>
      <CTL_PARAMETER ID="3" NAME="UDP Local Port" VT="2" DEFAULT="" MODTYPE="0" DUPLICATE_POLICY="MODULE" NO_PRESET="TRUE"/>
    </DEFINITION>
    <DEFINITION ID="800100" NAME="AND____C" DESC="Logic AND" DISPLAY_ORDER="1000" CAT1="CTL_LOGICS" IMAGE="comp_bernow.png" DRAG_CUR="cursor_dsp.cur" DRAG_TYPE="BernowDSPTreeItem">
      <IO G_1_T_17_IN="1" G_2_T_17_OUT="1" IN_2_TO_64="TRUE" OUT_1="TRUE"/>
      <CTL_PARAMETER ID="0" NAME="In State" VT="1" DEFAULT="0" D_MIN="0" D_MAX="1" D_STEP="1" MODTYPE="9" DUPLICATE_POLICY="CHANNEL" NO_PRESET="TRUE"/>
      <CTL_PARAMETER ID="1" NAME="Out State" VT="1" DEFAULT="0" D_MIN="0" D_MAX="1" D_STEP="1" MODTYPE="9" DUPLICATE_POLICY="MODULE" NO_PRESET="TRUE"/>
    </DEFINITION>
    <DEFINITION ID="800600" NAME="LFB____C" DESC="Logic Data Feedback" DISPLAY_ORDER="1600" CAT1="CTL_FEEDBACK" IS_SIGNAL_SOURCE="TRUE" IS_SIGNAL_OUTPUT="TRUE" IMAGE="comp_bernow.png" DRAG_CUR="cursor_dsp.cur" DRAG_TYPE="BernowDSPTreeItem">
      <IO G_1_T_17_IN="1" G_1_T_17_OUT="1" IN_1_TO_64="TRUE"/>
      <CTL_PARAMETER ID="0" NAME="In State" VT="1" DEFAULT="0" D_MIN="0" D_MAX="1" D_STEP="1" MODTYPE="9" DUPLICATE_POLICY="CHANNEL" NO_PRESET="TRUE"/>
      <CTL_PARAMETER ID="2" NAME="Initial State" VT="1" DEFAULT="0" D_MIN="0" D_MAX="1" D_STEP="1" MODTYPE="0" DUPLICATE_POLICY="CHANNEL" NO_PRESET="TRUE"/>
    </DEFINITION>
    <DEFINITION ID="800101" NAME="CTLTEST_" DESC="Test block" DISPLAY_ORDER="1001" CAT1="HIDDEN" IMAGE="comp_bernow.png" DRAG_CUR="cursor_dsp.cur" DRAG_TYPE="BernowDSPTreeItem">
      <IO G_1_T_18_IN="1" G_2_T_18_OUT="1" IN_1_TO_64="TRUE" OUT_1_TO_64="TRUE"/>
      <CTL_PARAMETER ID="0" NAME="Module" VT="0" DEFAULT="7" MODTYPE="0" DUPLICATE_POLICY="MODULE"/>
      <CTL_PARAMETER ID="1" NAME="Channel" VT="2" DEFAULT="1.5" MODTYPE="9" DUPLICATE_POLICY="CHANNEL"/>
      <CTL_PARAMETER ID="2" NAME="Aux" VT="1" DEFAULT="1" MODTYPE="0" DUPLICATE_POLICY="AUX"/>
      <CTL_PARAMETER ID="3" NAME="AuxChannel0" VT="0" DEFAULT="3" MODTYPE="0" DUPLICATE_POLICY="AUX_CHNL0"/>
      <CTL_PARAMETER ID="4" NAME="ChannelAux" VT="3" DEFAULT="" MODTYPE="0" DUPLICATE_POLICY="CHANNEL_AUX"/>
      <CTL_PARAMETER ID="5" NAME="Hidden" VT="0" DEFAULT="1" MODTYPE="0" DUPLICATE_POLICY="MODULE" NON_CURRENT_VALUE_PARAM="TRUE"/>
      <CTL_PARAMETER ID="6" NAME="NoPolicy" VT="0" DEFAULT="1" MODTYPE="0"/>
      <DSP_PARAMETER ID="7" NAME="Stray" VT="0" DEFAULT="1" MODTYPE="0" DUPLICATE_POLICY="MODULE"/>
    </DEFINITION>
    <DEFINITION ID="800103" NAME="CTLSTR__" DESC="Text block" DISPLAY_ORDER="1003" CAT1="HIDDEN" IMAGE="comp_bernow.png" DRAG_CUR="cursor_dsp.cur" DRAG_TYPE="BernowDSPTreeItem">
      <IO G_1_T_19_IN="1" IN_1="TRUE"/>
      <CTL_PARAMETER ID="0" NAME="Text" VT="3" DEFAULT="" MODTYPE="0" DUPLICATE_POLICY="MODULE"/>
    </DEFINITION>
)ROWS";
}
