#!/usr/bin/env bash
# Prints the step times of a CI run (or of any run of the build and test
# scripts with MORIX_CI_TIMES set): each step's wall-clock and processor time,
# the compiler cache's hit rate during it, and the total.
#   scripts/ci-times.sh [times file, default build-ci/ci-times.tsv]
set -euo pipefail
cd "$(dirname "$0")/.."
FILE="${1:-${MORIX_CI_TIMES:-build-ci/ci-times.tsv}}"
if [ ! -s "$FILE" ]; then
    echo "no step times in $FILE" >&2
    exit 1
fi
awk -F '\t' '
    function clock(s) { return sprintf("%d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60) }
    BEGIN { printf "%-42s %9s %9s %8s %8s %7s %s\n", "step", "wall", "cpu", "hits", "misses", "hit %", "" }
    {
        lookups = $4 + $5
        rate = lookups > 0 ? sprintf("%.1f", 100 * $4 / lookups) : "-"
        printf "%-42s %9s %9s %8d %8d %7s %s\n", $1, clock($2), clock($3), $4, $5, rate, ($6 == 0 ? "" : "FAILED (" $6 ")")
        wall += $2; cpu += $3; hits += $4; misses += $5
    }
    END {
        lookups = hits + misses
        rate = lookups > 0 ? sprintf("%.1f", 100 * hits / lookups) : "-"
        printf "%-42s %9s %9s %8d %8d %7s\n", "total", clock(wall), clock(cpu), hits, misses, rate
    }' "$FILE"
