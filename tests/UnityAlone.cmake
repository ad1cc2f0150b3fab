# Test files compiled on their own instead of in a batch (cmake/Unity.cmake):
# their file-local helpers, fixtures, constants or using-directives share names
# with those of another file of the same folder, which one translation unit
# would see twice or find ambiguous. A file leaves this list once its names
# are its own.
#
# tests/ui/app/XDisplayEventDispatcherTest.cpp is alone for another reason: it
# includes the X11 headers, whose macros (None, Bool, Status) would reach the
# files after it in a batch.
set(MORIX_TEST_UNITY_EXCLUDE
    "^tests/ui/app/XDisplayEventDispatcherTest\\.cpp$"
    "^tests/ui/app/XConsoleDeviceUSBUpgradeDialogTest\\.cpp$"
    "^tests/ui/app/XConsoleNewPresetDialogTest\\.cpp$"
    "^tests/ui/app/XConsoleStartUpDialogTest\\.cpp$"
    "^tests/ui/app/XLumetConsoleControlManagerCommandTest\\.cpp$"
    "^tests/ui/kit/XTreePaintTest\\.cpp$"
    "^tests/ui/panelviews/XControlSliderThumbTest\\.cpp$"
    "^tests/ui/panelviews/XGUIControlDropTest\\.cpp$"
    "^tests/ui/panelviews/XGUIControlMenuTest\\.cpp$"
    "^tests/ui/panelviews/XGUIControlTextBoxTest\\.cpp$"
    "^tests/ui/protocolconfig/XConsole3rdPartyControlManagerDialogTest\\.cpp$"
    "^tests/ui/protocolconfig/XConsoleNativeControlStringDialogTest\\.cpp$"
    "^tests/ui/protocolconfig/builder/XGUIBuilderMessageTest\\.cpp$"
    "^tests/ui/protocolconfig/builder/XGUIBuilderRuleRowsTest\\.cpp$"
    "^tests/ui/setup/adapter/XKovraDeviceSetupSerialScreenTest\\.cpp$"
    "^tests/ui/setup/dante/XDeviceForceDanteSetupDialogTest\\.cpp$"
    "^tests/ui/views/XDeviceGUIComponentTest\\.cpp$"
    "^tests/ui/views/XDorvanDSPDeviceGUIComponentTest\\.cpp$"
)
