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
    set(_ccache ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${_ccache_basedir}
        CCACHE_NOHASHDIR=1
        CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${_ccache})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache})
endif()
