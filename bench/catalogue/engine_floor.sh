#!/usr/bin/env bash
# The engine floor for bench_catalogue: the same SQL texts, as the engine receives them after
# the Jet translation, run by the sqlcipher command-line shell on the same catalogue file.
#
#   bench/catalogue/engine_floor.sh LARGE.dat
#
# LARGE.dat is made by make-large-catalogue. The password is ZENTAVO_CATALOGUE_PASSWORD, else
# the build's default from the top-level CMakeLists.txt; it is passed on standard input, never
# on a command line. Each case runs three times; the best time is printed in milliseconds,
# less the cost of opening the file (key derivation), which is printed on its own.
set -euo pipefail
db=${1:?usage: engine_floor.sh LARGE.dat}
here=$(cd "$(dirname "$0")" && pwd)
password=${ZENTAVO_CATALOGUE_PASSWORD:-}
if [ -z "$password" ]; then
    password=$(sed -n 's/^set(ZENTAVO_CATALOGUE_PASSWORD "\([^"]*\)".*/\1/p' "$here/../../CMakeLists.txt")
fi
key="PRAGMA key='${password//\'/\'\'}';"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ids() { printf '%s\n%s\n' "$key" "$1" | sqlcipher -batch -noheader "$db"; }

# Milliseconds of the best of three runs of the SQL in file $1.
best_ms() {
    local best=""
    for _ in 1 2 3; do
        local start end ms
        start=$(date +%s%N)
        { echo "$key"; cat "$1"; } | sqlcipher -batch "$db" >/dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

echo "select count(*) from sqlite_master;" >"$work/open.sql"
for table in Country Genre UpdateDB Banner Language ModeType PlayerType StationType; do
    echo "SELECT * FROM [$table];"
done >"$work/lookups.sql"
{
    for id in $(ids "select countryid from country;"); do
        echo "select * from station where countryid=$id  and isdeleted=0;"
    done
    for id in $(ids "select genreid from genre;"); do
        echo "select * from station where GenreID=$id  and isdeleted=0;"
    done
    for id in $(ids "select languageid from language;"); do
        echo "select * from station where ( languageid=$id and isdeleted=0 );"
    done
    for code in $(ids "select stationtypesn from stationtype;"); do
        echo "select * from station where ( StationTypeSN='$code' );"
    done
} >"$work/browse.sql"
echo "select * from station where ( isdeleted=0 ) ;" >"$work/all.sql"
search() {
    echo "select * from station where ( stationname like '%$1%'  and IsDeleted=0 ) or ( UserComments like '%$1%'  and IsDeleted=0 );"
}
search news >"$work/search_common.sql"
search zanzibar >"$work/search_rare.sql"

open_ms=$(best_ms "$work/open.sql")
echo "open (key derivation)      ${open_ms} ms"
for case in lookups browse all search_common search_rare; do
    total=$(best_ms "$work/$case.sql")
    printf '%-26s %s ms (open included: %s ms)\n' "$case" "$((total - open_ms))" "$total"
done
