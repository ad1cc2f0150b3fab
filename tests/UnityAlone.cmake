# Test files compiled on their own instead of in a batch (cmake/Unity.cmake).
# A batch is one translation unit, so a file's local names (helpers in an
# anonymous namespace, fixtures, constants, using-directives) would meet those
# of the other files of its folder: a test file that needs such names keeps
# its code in a namespace named after the file (XTCPServerTest.cpp:
# tcpservertest), and names with a using-declaration a support helper that a
# neighbour's using-directive brings in under the same name.
#
# tests/ui/app/XDisplayEventDispatcherTest.cpp and
# tests/ui/views/XGUISizableTooltipPressTest.cpp are alone for another reason:
# they include the X11 headers, whose macros (None, Bool, Status) would reach
# the files after them in a batch.
set(MORIX_TEST_UNITY_EXCLUDE
    "^tests/ui/app/XDisplayEventDispatcherTest\\.cpp$"
    "^tests/ui/views/XGUISizableTooltipPressTest\\.cpp$"
)
