# Sourced by the build and test scripts: ci_step <name> <command...> runs the
# command and, when MORIX_CI_TIMES names a file, appends a line to it with the
# step's name, its wall-clock seconds, the processor seconds it used and the
# compiler cache's hits and misses during the step (the cache's own counters,
# before and after). scripts/ci-times.sh prints the file as a table.
# The command's status is the step's; a failed step is recorded too.

_ci_cache_counts() {
    if command -v ccache >/dev/null 2>&1; then
        ccache --print-stats 2>/dev/null | awk '
            $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
            $1 == "cache_miss" { misses += $2 }
            END { print hits + 0, misses + 0 }'
    else
        echo "0 0"
    fi
}

ci_step() {
    local name="$1"
    shift
    if [ -z "${MORIX_CI_TIMES:-}" ]; then
        "$@"
        return
    fi
    local start before after cpu status=0 timing
    timing=$(mktemp)
    start=$(date +%s)
    before=$(_ci_cache_counts)
    # The shell's own timer reports the processor time of the command and all
    # it waited for; the command's own error output goes where it went before.
    exec 3>&2
    { TIMEFORMAT='%U %S'; time "$@" 2>&3 3>&-; } 2>"$timing" || status=$?
    exec 3>&-
    after=$(_ci_cache_counts)
    cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$timing")
    rm -f "$timing"
    set -- $before $after
    printf '%s\t%d\t%d\t%d\t%d\t%d\n' "$name" $(($(date +%s) - start)) "${cpu:-0}" $(($3 - $1)) $(($4 - $2)) "$status" >> "$MORIX_CI_TIMES"
    return "$status"
}
