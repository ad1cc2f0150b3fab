# The framework modules, compiled once into one static library that the
# application and every test binary link.
add_library(juce_framework STATIC)

target_link_libraries(juce_framework
    PRIVATE
        juce::juce_core
        juce::juce_cryptography
        juce::juce_data_structures
        juce::juce_events
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::CURL)
# Optimisation and debug information come from the build type alone (the
# framework's recommended flags would add full debug information to every
# Debug object after the build type's own flags).

target_compile_definitions(juce_framework
    PUBLIC
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_WEB_BROWSER=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_XRANDR=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        $<TARGET_PROPERTY:juce_framework,COMPILE_DEFINITIONS>)

target_include_directories(juce_framework
    INTERFACE
        $<TARGET_PROPERTY:juce_framework,INCLUDE_DIRECTORIES>)

# Debian's framework sources use the system's image libraries.
pkg_check_modules(JUCE_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)
target_link_libraries(juce_framework PUBLIC PkgConfig::JUCE_IMAGE_LIBS)
# GIF pictures from outside are read with giflib (core/util/XImageDecoder).
find_package(GIF REQUIRED)
target_link_libraries(juce_framework PUBLIC GIF::GIF)
