# Sourced by the build and test scripts: ci_step <name> <command...> runs the
# command and, when MORIX_CI_TIMES names a file, appends a line to it with the
# step's name, its wall-clock seconds, the processor seconds it used and the
# compiler cache's hits and misses of the step's own compilations (ccache's
# statistics log). scripts/ci-times.sh prints the file as a table.
# The command's status is the step's; a failed step is recorded too.

# Hits and misses of the compiler cache in a statistics log (one block of
# counter names per compilation; only this step's compilations write to it,
# whatever else the machine compiles at the same time).
_ci_cache_counts() {
    awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits++ }
         $1 == "cache_miss" { misses++ }
         END { print hits + 0, misses + 0 }' "$1" 2>/dev/null || echo "0 0"
}

ci_step() {
    local name="$1"
    shift
    if [ -z "${MORIX_CI_TIMES:-}" ]; then
        "$@"
        return
    fi
    local start cpu status=0 timing statslog counts
    timing=$(mktemp)
    statslog=$(mktemp)
    start=$(date +%s)
    # The shell's own timer reports the processor time of the command and all
    # it waited for; the command's own error output goes where it went before.
    exec 3>&2
    { TIMEFORMAT='%U %S'; time env CCACHE_STATSLOG="$statslog" "$@" 2>&3 3>&-; } 2>"$timing" || status=$?
    exec 3>&-
    cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$timing")
    counts=$(_ci_cache_counts "$statslog")
    rm -f "$timing" "$statslog"
    set -- $counts
    printf '%s\t%d\t%d\t%d\t%d\t%d\n' "$name" $(($(date +%s) - start)) "${cpu:-0}" "$1" "$2" "$status" >> "$MORIX_CI_TIMES"
    return "$status"
}
