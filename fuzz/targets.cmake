# Every fuzz target: morix_fuzz_target(<name> <source> [MAX_LEN <bytes>]),
# each with a folder of seeds under fuzz/seeds/<name>/. Read by the libFuzzer
# build (fuzz/CMakeLists.txt, scripts/fuzz.sh) and by the test build, which
# runs every target once over its seeds with a replay driver
# (cmake/FuzzSeeds.cmake).

# Segment reader, segment writers and fixed-length text fields.
morix_fuzz_target(fuzz_segments XSegmentsFuzz.cpp)
# Identity records read from and written to their XML elements.
morix_fuzz_target(fuzz_device_ids XDeviceIDFuzz.cpp MAX_LEN 4096)
# Firmware and recovery image readers (plain images, firmware zips, packages,
# recovery files).
morix_fuzz_target(fuzz_firmware XFirmwareFuzz.cpp)

# Project files loaded as the console opens them, saved, reloaded and saved again.
morix_fuzz_target(fuzz_project_file XProjectFileFuzz.cpp MAX_LEN 16384)

# The guarded XML reader, the header checker, the Lua driver header reader
# and the settings file reader.
morix_fuzz_target(fuzz_xml XXmlFuzz.cpp MAX_LEN 8192)
# The quick XML reader against the framework's parser, tree for tree.
morix_fuzz_target(fuzz_xml_plain XXmlPlainReaderFuzz.cpp MAX_LEN 8192)
# The zip readers, and extraction into a temporary folder that is then listed
# and deleted.
morix_fuzz_target(fuzz_zip XZipFuzz.cpp MAX_LEN 8192)
# The text-to-number helpers.
morix_fuzz_target(fuzz_numbers XNumbersFuzz.cpp)

# Definition libraries: arbitrary bytes as the user's library file and as an
# embedded library.
morix_fuzz_target(fuzz_definition_library XDefinitionLibraryFuzz.cpp MAX_LEN 4096)

# Current-family message codec: frames, segment walk, names, binary values.
morix_fuzz_target(fuzz_dorvan_codec XDorvanCodecFuzz.cpp MAX_LEN 4096)

# Parameter ids: module names from device bytes, target paths, and the
# DSP_CONTROL, CORVINDALE_CONTROL, GRAPH_CONTROL, GENERIC_CONTROL and
# THIRD_PARTY_CONTROL elements.
morix_fuzz_target(fuzz_parameter_ids XParameterIDFuzz.cpp MAX_LEN 4096)

# The frame reader of the current-family TCP connections, fed over loopback,
# and the busy-answer test of the replies.
morix_fuzz_target(fuzz_dorvan_tcp_framing XDorvanTCPFramingFuzz.cpp MAX_LEN 2048)
# The current-family service's handlers of datagrams, unasked frames and
# device-information replies.
morix_fuzz_target(fuzz_dorvan_service XDorvanServiceFuzz.cpp MAX_LEN 4096)

# Framing of the protocol UDP servers (ESC...CR reframer, older-family datagram
# check, generic stop and start/stop framers).
morix_fuzz_target(fuzz_udp_framing XUDPFramingFuzz.cpp MAX_LEN 8192)

# DSP netlists of both families: bytes loaded as a netlist, the module count,
# the older family's parameter ids and the parameter dump's segment walk.
morix_fuzz_target(fuzz_netlist XNetlistFuzz.cpp MAX_LEN 65536)

# DSP preset slots: value segments walked by the decoder, slot headers read
# for their names.
morix_fuzz_target(fuzz_presets XPresetFuzz.cpp MAX_LEN 8192)

# Per-device cache files: preset files of both families, mini-panel file,
# schematic file and netlist cache, fed from memory.
morix_fuzz_target(fuzz_cache_files XCacheFileFuzz.cpp MAX_LEN 40000)

# Boot id of recovery and firmware files.
morix_fuzz_target(fuzz_boot_id XBootIDFuzz.cpp)

# Older-family frames: static getters, checksum check, every message class
# bound over received bytes with all its reads.
morix_fuzz_target(fuzz_halvorin_frames XHalvorinFrameFuzz.cpp MAX_LEN 8192)

# Container elements of project files: children, nested containers and
# editing attributes loaded, written, read again and written again.
morix_fuzz_target(fuzz_container_xml XContainerXmlFuzz.cpp MAX_LEN 8192)

# Current-family preset table: the 80-byte preset headers, raw and inside a
# binary "Ok" reply.
morix_fuzz_target(fuzz_dorvan_preset_table XDorvanPresetTableFuzz.cpp MAX_LEN 4096)

# Generic-protocol framing of TCP byte streams: start and stop sequences,
# stop sequence only, in a fixed 1024-byte buffer.
morix_fuzz_target(fuzz_generic_tcp_framing XGenericTCPFramingFuzz.cpp MAX_LEN 4096)

# Module preset elements: values loaded, written, read again and written
# again; copy, apply and clone over the loaded values.
morix_fuzz_target(fuzz_module_preset_xml XModulePresetXmlFuzz.cpp MAX_LEN 4096)

# Module parameter files and embedded parameter resources imported into a
# module's current values; every refusal leaves them untouched.
morix_fuzz_target(fuzz_module_parameter_file XModuleParameterFileFuzz.cpp MAX_LEN 8192)

# Lua driver files and the official driver list: install, re-install in place,
# the device library's install and the list loader.
morix_fuzz_target(fuzz_lua_driver_file XLuaDriverFileFuzz.cpp MAX_LEN 8192)

# Stream framers of the TCP server's processors (current-family frames,
# controller reads, older-family frames, 3rd-party control lines).
morix_fuzz_target(fuzz_tcp_stream_framing XTCPStreamFramingFuzz.cpp MAX_LEN 8192)

# Compilable module elements: typed points and links, current values, presets
# and editing attributes loaded, written and read back; clone; compile walks.
morix_fuzz_target(fuzz_compilable_module_xml XCompilableModuleXmlFuzz.cpp MAX_LEN 8192)

# Network-view components with their typed points and cables in a document:
# loaded, saved, loaded and saved twice more (the last two agree), cloned, removed.
morix_fuzz_target(fuzz_wiring_xml XWiringXmlFuzz.cpp MAX_LEN 8192)

# Module components and card-based devices: counts, cards and points from project-file elements.
morix_fuzz_target(fuzz_card_device_xml XCardDeviceXmlFuzz.cpp MAX_LEN 8192)
# The older-family service answering as a PC panel: runs of request frames
# through its TCP handler, with a data folder of its own.
morix_fuzz_target(fuzz_halvorin_pc_panel XHalvorinPCPanelFuzz.cpp MAX_LEN 8192)

# Driver files opened as Lua driver containers: loaded, saved, loaded again and
# saved again; both saves must agree.
morix_fuzz_target(fuzz_lua_driver_container XLuaDriverContainerFuzz.cpp MAX_LEN 8192)

# Panel control elements: loaded (a failed load keeps what it read), written,
# read and written again to the same bytes; cloned; definition data written.
morix_fuzz_target(fuzz_control_xml XControlElementFuzz.cpp MAX_LEN 8192)

# Generic protocol descriptions: a DEFINITION read, written, read back and
# compared record by record; copied, and the copy compared after its source
# is gone.
morix_fuzz_target(fuzz_generic_protocol XGenericProtocolFuzz.cpp MAX_LEN 8192)

# Devices lists read by the physical device manager through stand-in proxy
# managers, rewritten and read back by a fresh manager: the same devices.
morix_fuzz_target(fuzz_devices_list XDevicesListFuzz.cpp MAX_LEN 8192)
# Files of the fixed-panel processor against its embedded control-config
# data: preset files loaded, speaker-parameter files listed and imported with
# a mapping from the input, device links files loaded, saved and read back.
morix_fuzz_target(fuzz_fixed_panel_files XFixedPanelFilesFuzz.cpp MAX_LEN 8192)

# Raw 3rd-party commands: random framing settings, command texts and reply
# bytes through the text parser, the checksums, value coding and the reply check.
morix_fuzz_target(fuzz_third_party_commands XThirdPartyCommandFuzz.cpp MAX_LEN 4096)

# The reply buffer the USB serial upgrade dialogues share: random chunks
# appended, taken from a stream and drained, replies searched for and taken
# through (every reply and prompt of the current family's dialogues among
# them), at 512 and 32768 bytes, against a plain model of the last bytes.
morix_fuzz_target(fuzz_serial_replies XSerialReplyFuzz.cpp MAX_LEN 65536)

# DSP schematics: bytes read from memory and as "Schematic.xml" (card, IO,
# feedback and system modules from a small library), saved, read and saved
# twice more to the same bytes, then worked on as a device would.
morix_fuzz_target(fuzz_schematic_xml XSchematicFuzz.cpp MAX_LEN 16384)

# Audio Weaver module layouts (JSON, quoted or plain) imported into a schematic.
morix_fuzz_target(fuzz_module_layout XModuleLayoutFuzz.cpp MAX_LEN 8192)

# Generic messages: received bytes interpreted by every message of a fixture
# protocol or of a DEFINITION from the input, every process proxy applied,
# and every message generated from the values read.
morix_fuzz_target(fuzz_generic_message XGenericMessageFuzz.cpp MAX_LEN 4096)

# The generic service's received data: YV frames and messages of the
# every-element protocol from a registered device, to a checking listener.
morix_fuzz_target(fuzz_generic_service XGenericServiceFuzz.cpp MAX_LEN 4096)

# Kovra adapter answers: datagrams of any length decoded into an adapter record.
morix_fuzz_target(fuzz_kovra_answer XKovraAnswerFuzz.cpp)

# Control-logic documents: read through the guarded reader, compiled into
# their file (or written as they are when the compile refuses), read back and
# written twice more to the same bytes; parameters into a main-family netlist.
morix_fuzz_target(fuzz_ctl_schematic_xml XControlSchematicFuzz.cpp MAX_LEN 16384)

# Control-logic blocks at run time through the engine harness: arbitrary
# parameter writes, input values, clock steps and cycles per block kind.
morix_fuzz_target(fuzz_ctl_runtime XCTLRuntimeFuzz.cpp MAX_LEN 4096)

# The generic-protocol builder's save: a DEFINITION from the input saved into
# the user file of a temporary data folder and read back to the same protocol;
# one input in 128 (by a hash of its bytes) through the protocol page, set up editable, a row
# of each kind added, laid out and saved there.
morix_fuzz_target(fuzz_protocol_builder XProtocolBuilderFuzz.cpp MAX_LEN 8192)

# Controller design files: arbitrary bytes read as a touch-panel controller's
# design file; a design that loads writes an element that reads back and
# writes the same text again.
morix_fuzz_target(fuzz_control_device_xml XControlDeviceXmlFuzz.cpp MAX_LEN 8192)

# Current-value texts of a current-family processor applied through the DSP
# proxy manager (segments, target paths, parameter proxies made and held).
morix_fuzz_target(fuzz_dorvan_current_values XDorvanCurrentValueFuzz.cpp MAX_LEN 4096)

# Current-value blocks of an older-family DSP processor: arbitrary bytes as
# preset slot 70, applied by the DSP proxy to the parameter proxies of a
# fixture netlist, each value checked at its index.
morix_fuzz_target(fuzz_halvorin_current_values XHalvorinCurrentValuesFuzz.cpp MAX_LEN 20992)

# Wall and Dante devices: KELPO_DEVICE and DANTE_DEVICE elements (logo texts,
# driver identities) read, written and read back, and the panel configuration
# and Lua driver files a Dante device makes its default panels from.
morix_fuzz_target(fuzz_wall_dante_device XWallDanteDeviceFuzz.cpp MAX_LEN 8192)

morix_fuzz_target(fuzz_display_image XDisplayImageFuzz.cpp MAX_LEN 16384)

# Panel page elements of every kind: settings, background picture, CAN bus id
# and resource, controls with their option texts; loaded, written, read again
# and written again; cloned, pictures registered, mini records compiled.
morix_fuzz_target(fuzz_panel_page_xml XPanelPageFuzz.cpp MAX_LEN 8192)

# The picture decoder behind every picture from outside (PNG, JPEG and GIF
# through the image libraries with their errors caught).
morix_fuzz_target(fuzz_image_decoder XImageDecoderFuzz.cpp MAX_LEN 16384)

# The picture bytes a panel image element or page button holds, as the
# element loads them (through the decoder and the shared image cache).
morix_fuzz_target(fuzz_drawing_image XDrawingImageFuzz.cpp MAX_LEN 16384)

# Graph curves: band values of any bits and custom FIR coefficient blocks of
# any length through every kind; the combined totals are checked.
morix_fuzz_target(fuzz_graph_curves XGraphCurveFuzz.cpp MAX_LEN 20000)

# Corvindale processor replies: any text as the module and control list the
# processor proxy turns into parameter ids (element counts bounded) and as
# the reply of a single control read.
morix_fuzz_target(fuzz_corvindale_list XCorvindaleListFuzz.cpp MAX_LEN 2048)

# The control-logic text box's conversions: typed text by value kind and hex
# switch into the value sent, and stored bytes into the text shown.
morix_fuzz_target(fuzz_textbox_conversions XTextBoxConversionsFuzz.cpp MAX_LEN 1024)

# Wall-controller label pictures: any bytes into the 128 x 24 display bitmap.
morix_fuzz_target(fuzz_wall_controller_image XWallControllerImageFuzz.cpp MAX_LEN 16384)

# The simulated site's frame reader: any bytes in two pieces through the
# current family's stream reader and parser and the older family's reader.
morix_fuzz_target(fuzz_site_sim XSiteSimFrameFuzz.cpp MAX_LEN 4096)
