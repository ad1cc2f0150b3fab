#!/bin/sh
# morix_project_compile on a design its processor cannot hold, without a
# display, as a scenario runs it: the compile's boxes are answered by the
# tool, never waited on. The project is scenarios/projects/level_to_meter.pjxml
# grown (morix_grow_schematic) by 5,000 Gain modules, which take the
# processor above the recommended MIPS and above its data memory.
#
#  - As it is: the question whether to go on is on the standard error,
#    answered "No"; the compile fails with the device's limits exceeded, exit
#    code 1, no netlist.
#  - With --proceed: "Yes" to the question, then the memory warning,
#    answered "Ok"; the compile fails all the same.
#  - A project that fits (as it is) compiles with no box at all.
#
# usage: check_boxes.sh <morix_grow_schematic> <morix_project_compile> <scenario projects folder> <work folder>
set -u
GROW=$1
COMPILE=$2
PROJECTS=$3
WORK=$4
rm -rf "$WORK"
mkdir -p "$WORK" || exit 1
# A display no server runs: unset or empty, the framework would open ":0.0",
# which may be another test's.
export DISPLAY=:987654
fail() { echo "FAIL: $*" >&2; for f in "$WORK"/*.err; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }

"$GROW" "$PROJECTS/level_to_meter.pjxml" "$WORK/large.pjxml" 100 50 130 150 125 90 >"$WORK/grow.txt" 2>"$WORK/grow.err" \
    || fail "no large project"

QUESTION='a box "Please Select": The MIPs required by this design is above the maximum recommended limit and may result in unexpected performance.   Do you still want to proceed? -- answered'
MEMORY='a box "Warning Detected.": Design memory requirement is higher than device maximum.  Design memory : Data Mem A '
FAILED='compile of Main Hall DSP failed (status 2): Design exceed device limit. Please reduce design and try again.'

# $1: the run's name; the rest: the tool's arguments. Sets RC; the output in $WORK/$1.out and .err.
run() {
    name=$1; shift
    timeout 240 "$COMPILE" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    RC=$?
    [ "$RC" -ne 124 ] || fail "$name: the tool did not end within 240 s"
}
has() { grep -qF -- "$2" "$WORK/$1.err" || fail "$1: no line '$2' on the standard error"; }
boxes() { grep -c '^a box ' "$WORK/$1.err"; }

run declined "$WORK/large.pjxml" "$WORK/declined"
[ "$RC" -eq 1 ] || fail "declined: exit code $RC, not 1"
has declined "$QUESTION \"No\""
has declined "$FAILED"
[ "$(boxes declined)" -eq 1 ] || fail "declined: $(boxes declined) boxes, one expected"
[ ! -s "$WORK/declined.out" ] && ! ls "$WORK/declined"/*.netlist.bin >/dev/null 2>&1 || fail "declined: a netlist written"

run proceeded --proceed "$WORK/large.pjxml" "$WORK/proceeded"
[ "$RC" -eq 1 ] || fail "proceeded: exit code $RC, not 1"
has proceeded "$QUESTION \"Yes\""
has proceeded "$MEMORY"
grep -F -- "$MEMORY" "$WORK/proceeded.err" | grep -qF -- '-- answered "Ok"' || fail "proceeded: the memory warning not answered Ok"
has proceeded "$FAILED"
[ "$(boxes proceeded)" -eq 2 ] || fail "proceeded: $(boxes proceeded) boxes, two expected"

run fits "$PROJECTS/level_to_meter.pjxml" "$WORK/fits"
[ "$RC" -eq 0 ] || fail "fits: exit code $RC"
[ "$(boxes fits)" -eq 0 ] || fail "fits: a box asked"
set -- $(cat "$WORK/fits.out")
[ -s "$WORK/fits/$1.netlist.bin" ] || fail "fits: no netlist"
echo "PASS"
