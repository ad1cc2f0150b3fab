#!/bin/sh
# Checks of the embedded module-editor page templates that run outside the
# test binaries:
#   check_module_editor_templates.sh xmllint <repository>   every template is well-formed
#   check_module_editor_templates.sh rerun <repository>     the generator's output equals
#                                                           the committed files byte for byte
set -u
mode=$1
root=$2
folder="$root/resources/templates"

fail() { echo "FAIL: $*"; exit 1; }

case "$mode" in
xmllint)
    count=0
    for template in "$folder"/Bernow_*.xml; do
        xmllint --noout "$template" || fail "xmllint finds $template malformed"
        count=$((count + 1))
    done
    [ "$count" -gt 0 ] || fail "no template in $folder"
    echo "ok: $count templates are well-formed"
    ;;
rerun)
    written=$(mktemp -d) || fail "no temporary folder"
    trap 'rm -rf "$written"' EXIT
    /usr/bin/python3 "$root/tools/make_module_editor_templates.py" "$written" >/dev/null || fail "the generator failed"
    diff -r "$written" "$folder" || fail "the committed templates differ from the generator's output"
    echo "ok: the generator writes the committed templates"
    ;;
*)
    fail "unknown check $mode"
    ;;
esac
