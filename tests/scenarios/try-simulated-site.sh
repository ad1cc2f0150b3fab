#!/bin/sh
# The simulated site and the built application in their own network
# namespaces, joined by a virtual link, the application on the caller's
# display: a developer or tester uses the application against devices
# without hardware. Devices (10.77.0.11 to .16): two DSP processors (the
# second with a Dante card), an amplifier, a wall-panel I/O device, an
# older-family DSP processor and an older-family wall panel.
#
# The site's folder (frames.log, state.txt) is printed at the start; commands
# go to its "commands" file, one a line, answers to "answers":
#   echo "kill dsp1" >> <folder>/commands      (revive dsp1, set dsp1 /Dev/Mute 1,
#                                                fail-next dsp1 5 Download /Dev/Netlist, dump)
#
# usage: try-simulated-site.sh [<MorixConsole> [<morix_site_sim>]]
#        (default: the binaries of build-tests/ beside tests/)
# SITE_OPTIONS adds devices the site leaves out by default, as the scenarios
# do: SITE_OPTIONS="--with ostra" (the fixed-panel processor at 10.77.0.17),
# SITE_OPTIONS="--with third --third-ports 10001,10001" (another maker's
# device at 10.77.0.18).
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" != "--inside" ]; then
    BIN=${1:-$ROOT/build-tests/MorixConsole}
    SIM=${2:-$ROOT/build-tests/tests/sim/morix_site_sim}
    [ -x "$BIN" ] && [ -x "$SIM" ] || { echo "build MorixConsole and morix_site_sim first ($BIN, $SIM)" >&2; exit 1; }
    [ -n "${DISPLAY:-}" ] || { echo "no DISPLAY" >&2; exit 1; }
    if unshare -n true 2>/dev/null; then
        exec unshare -n sh "$0" --inside "$BIN" "$SIM"
    fi
    exec unshare -rn sh "$0" --inside "$BIN" "$SIM"
fi
BIN=$2
SIM=$3
SITE=$(mktemp -d /tmp/morix-site.XXXXXX)
echo "site folder: $SITE"
ip link set lo up
# Word-split on purpose: the options are separate arguments of the site.
# shellcheck disable=SC2086
unshare -n sh "$ROOT/tests/scenarios/site_namespace.sh" "$SIM" "$SITE" ${SITE_OPTIONS:-} >"$SITE/site.log" 2>&1 &
SITEPID=$!
trap 'kill $SITEPID 2>/dev/null || true' EXIT INT TERM
# The link's far end goes once the site's process has its own namespace.
i=0
while [ "$(readlink /proc/$SITEPID/ns/net 2>/dev/null)" = "$(readlink /proc/self/ns/net)" ]; do
    i=$((i + 1)); [ $i -le 200 ] || { echo "the site's namespace was not made" >&2; exit 1; }
    sleep 0.05
done
ip link add veth0 type veth peer name veth1
ip link set veth1 netns "$SITEPID" || { echo "veth1 not moved into the site's namespace" >&2; exit 1; }
ip addr add 10.77.0.2/24 dev veth0
ip link set veth0 up
ip route add default dev veth0
i=0
while [ ! -s "$SITE/ready" ]; do
    i=$((i + 1)); [ $i -le 200 ] || { echo "the site did not start; see $SITE/site.log" >&2; exit 1; }
    sleep 0.1
done
cat "$SITE/ready"
"$BIN"
