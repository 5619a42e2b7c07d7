#!/usr/bin/env bash
# The engine floor for the playlist import: `zentavo-catalogue import-m3u` of a playlist into a
# new catalogue, beside the sqlcipher shell inserting the very rows that import wrote (the
# stations and the lookup entries, one transaction) into another new catalogue.
#
#   bench/catalogue/import_floor.sh BUILD/bin/zentavo-catalogue [PLAYLIST.m3u]
#
# The playlist defaults to ../shared/data/iptv-org-iptv/gh-pages/index.m3u; without it the
# script says so and ends. The password is ZENTAVO_CATALOGUE_PASSWORD, else the build's
# default; it reaches the shell on standard input only. Both times include opening the file.
set -euo pipefail
tool=${1:?usage: import_floor.sh ZENTAVO-CATALOGUE [PLAYLIST.m3u]}
here=$(cd "$(dirname "$0")" && pwd)
playlist=${2:-$here/../../../shared/data/iptv-org-iptv/gh-pages/index.m3u}
if [ ! -f "$playlist" ]; then
    echo "skipped: no playlist at $playlist"
    exit 0
fi
source "$here/shell_key.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command, its output kept in $work/out.txt; prints "<wall> ms wall, <cpu> ms
# processor" (the processor time, user and system, is what compares on a busy machine).
timed() {
    local start end cpu
    start=$(date +%s%N)
    cpu=$( { TIMEFORMAT='%3U %3S'; time "$@" >"$work/out.txt"; } 2>&1 | awk '{printf "%d", ($1 + $2) * 1000}')
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) ms wall, $cpu ms processor"
}

"$tool" create "$work/tool.dat"
echo "zentavo-catalogue import-m3u: $(timed "$tool" import-m3u "$work/tool.dat" "$playlist")"
sed 's/^/  /' "$work/out.txt"

{
    echo "$key"
    for table in StationType Country Genre Language Station; do
        printf '.mode insert %s\nselect * from %s;\n' "$table" "$table"
    done
} | sqlcipher -batch "$work/tool.dat" | grep -v '^ok$' >"$work/rows.sql"
"$tool" create "$work/shell.dat"
{ echo "$key"; echo "BEGIN;"; cat "$work/rows.sql"; echo "COMMIT;"; } >"$work/script.sql"
echo "sqlcipher shell, the same $(grep -c '^INSERT' "$work/rows.sql") rows:" \
    "$(timed sqlcipher -batch -init "$work/script.sql" "$work/shell.dat" .quit)"
