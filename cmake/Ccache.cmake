# Use ccache when present. Several checkouts and build folders share one cache:
# paths below the source folder are hashed relative to it (below the
# repository, MORIX_ROOT, for a project of its own such as fuzz/). The inode
# cache keeps the hash of each file it has read, so the precompiled header
# (hundreds of megabytes, an include of every file) is hashed once per build
# instead of once per file.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(_ccache_basedir ${CMAKE_SOURCE_DIR})
    if(DEFINED MORIX_ROOT)
        set(_ccache_basedir ${MORIX_ROOT})
    endif()
    # The settings travel in a small shell launcher: a cache hit costs about
    # a tenth of a second, and starting `cmake -E env` for every compile
    # cost as much again.
    string(REPLACE "'" "'\\''" _ccache_basedir_quoted "${_ccache_basedir}")
    string(REPLACE "'" "'\\''" _ccache_program_quoted "${CCACHE_PROGRAM}")
    set(_launcher ${CMAKE_BINARY_DIR}/ccache-launcher.sh)
    # A precompiled header is made with an -include of the header it becomes:
    # the compiler, and so the cache's key, would read the one it replaces
    # (different bytes at every build), so a remade header never hit and made
    # every file using it miss. The old one goes first.
    file(WRITE ${_launcher}.new "#!/bin/sh
previous=
for argument in \"$@\"; do
    if [ \"$previous\" = -o ]; then
        case \"$argument\" in *.gch) rm -f \"$argument\" ;; esac
    fi
    previous=$argument
done
CCACHE_BASEDIR='${_ccache_basedir_quoted}' \\
CCACHE_NOHASHDIR=1 \\
CCACHE_INODECACHE=1 \\
CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime \\
exec '${_ccache_program_quoted}' \"$@\"
")
    file(CHMOD ${_launcher}.new PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(RENAME ${_launcher}.new ${_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()
