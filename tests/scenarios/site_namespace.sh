#!/bin/sh
# Runs inside the simulated site's own network namespace (started by
# scenario_common.sh or try-simulated-site.sh with "unshare -n"): waits for
# the far end of the virtual link (veth1) to be moved in, gives it the
# device addresses 10.77.0.11 to 10.77.0.18 and two free ones a device can be
# moved to (10.77.0.21, .22), routes everything out of it (the
# devices broadcast to 255.255.255.255), and becomes the simulator.
#
# usage: site_namespace.sh <morix_site_sim> <state folder>
set -u
SIM=$1
DIR=$2
shift 2
i=0
while ! ip link show veth1 >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -le 400 ] || { echo "FAIL: no veth1 in the site's namespace within 20 s" >&2; exit 1; }
    sleep 0.05
done
ip link set lo up && ip link set veth1 up || { echo "FAIL: links of the site's namespace" >&2; exit 1; }
for h in 11 12 13 14 15 16 17 18 21 22; do
    ip addr add "10.77.0.$h/24" dev veth1 || { echo "FAIL: ip addr add 10.77.0.$h" >&2; exit 1; }
done
ip route add default dev veth1 || { echo "FAIL: default route of the site" >&2; exit 1; }
exec "$SIM" --state-dir "$DIR" --prefix 10.77.0. --first-host 11 "$@"
