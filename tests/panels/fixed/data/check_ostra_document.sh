#!/bin/sh
# Checks of the embedded control-config document of the Ostra processor that
# run outside the test binaries:
#   check_ostra_document.sh xmllint <repository>   well-formed, and its counts
#   check_ostra_document.sh rerun <repository>     the generator's output equals
#                                                  the committed file byte for byte
set -u
mode=$1
root=$2
document="$root/resources/ControlConfig_Ostra.xml"

fail() { echo "FAIL: $*"; exit 1; }

case "$mode" in
xmllint)
    xmllint --noout "$document" || fail "xmllint finds the document malformed"
    expect() {
        got=$(xmllint --xpath "$1" "$document") || fail "xmllint cannot evaluate $1"
        [ "$got" = "$2" ] || fail "$1 is $got, not $2"
        echo "ok: $1 = $2"
    }
    expect 'count(/DORVAN_CONTROL/INPUTS/*)' 13
    expect 'count(/DORVAN_CONTROL/OUTPUTS/*)' 43
    expect 'count(//DSP_CONTROL)' 4580
    expect 'count(/DORVAN_CONTROL/OUTPUTS/DYMEQ/DSP_CONTROL)' 1440
    expect 'count(//*[@FACTORY])' 26
    expect 'count(//*[@FACTORY="TRUE"])' 26
    ;;
rerun)
    written=$(mktemp) || fail "no temporary file"
    trap 'rm -f "$written"' EXIT
    /usr/bin/python3 "$root/tools/make_control_config_ostra.py" "$written" || fail "the generator failed"
    cmp "$written" "$document" || fail "the committed document differs from the generator's output"
    echo "ok: the generator writes the committed document"
    ;;
*)
    fail "unknown check $mode"
    ;;
esac
