#!/usr/bin/env bash
# The engine floor for bench_catalogue: the same SQL texts, as the engine receives them after
# the Jet translation, run by the sqlcipher command-line shell on the same catalogue file.
#
#   bench/catalogue/engine_floor.sh LARGE.dat
#
# LARGE.dat is made by make-large-catalogue. The password is ZENTAVO_CATALOGUE_PASSWORD, else
# the build's default from the top-level CMakeLists.txt; it is passed on standard input, never
# on a command line. Each case runs three times; the best processor and wall times are printed
# in milliseconds, less the cost of opening the file (key derivation), printed on its own.
set -euo pipefail
db=${1:?usage: engine_floor.sh LARGE.dat}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/shell_key.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ids() { printf '%s\n%s\n' "$key" "$1" | sqlcipher -batch -noheader "$db"; }

# Milliseconds of the best of three runs of the SQL in file $1: processor time (user + system)
# of the shell, which is what bench_catalogue's CPU column compares with on a busy machine,
# and the wall time beside it.
best_ms() {
    local best="" best_wall=""
    for _ in 1 2 3; do
        local start end wall cpu
        start=$(date +%s%N)
        cpu=$( { TIMEFORMAT='%3U %3S'; time { { echo "$key"; cat "$1"; } |
            sqlcipher -batch "$db" >/dev/null; } ; } 2>&1 | awk '{printf "%d", ($1 + $2) * 1000}')
        end=$(date +%s%N)
        wall=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$cpu" -lt "$best" ]; then best=$cpu; fi
        if [ -z "$best_wall" ] || [ "$wall" -lt "$best_wall" ]; then best_wall=$wall; fi
    done
    echo "$best $best_wall"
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
# What start-up runs now: the lookup tables, then one query per browse branch deciding which
# nodes exist (a node's stations are read when it is first expanded).
{
    cat "$work/lookups.sql"
    echo "select CountryID from Country where exists (select StationSN from station where station.CountryID=Country.CountryID and station.IsDeleted=0);"
    echo "select GenreID from Genre where exists (select StationSN from station where station.GenreID=Genre.GenreID and station.IsDeleted=0);"
    echo "select LanguageID from Language where exists (select StationSN from station where station.LanguageID=Language.LanguageID and station.IsDeleted=0);"
    echo "select StationTypeSN from StationType where exists (select StationSN from station where station.StationTypeSN=StationType.StationTypeSN);"
} >"$work/startup.sql"
# The largest node of each branch, as the tree reads it when expanded.
largest() { ids "select $1 from station where $2 group by $1 order by count(*) desc limit 1;"; }
{
    echo "select * from station where countryid=$(largest countryid isdeleted=0)  and isdeleted=0;"
    echo "select * from station where GenreID=$(largest genreid isdeleted=0)  and isdeleted=0;"
    echo "select * from station where ( languageid=$(largest languageid isdeleted=0) and isdeleted=0 );"
} >"$work/largest_id_nodes.sql"
echo "select * from station where ( StationTypeSN='$(largest stationtypesn 1)' );" >"$work/largest_type_node.sql"
echo "select * from station where ( isdeleted=0 ) ;" >"$work/all.sql"
search() {
    echo "select * from station where ( stationname like '%$1%'  and IsDeleted=0 ) or ( UserComments like '%$1%'  and IsDeleted=0 );"
}
search news >"$work/search_common.sql"
search zanzibar >"$work/search_rare.sql"

read -r open_cpu open_wall < <(best_ms "$work/open.sql")
printf '%-16s %8s %8s\n' case "cpu ms" "wall ms"
printf '%-16s %8s %8s   (opening the file: key derivation)\n' open "$open_cpu" "$open_wall"
for case in lookups startup browse largest_id_nodes largest_type_node all search_common search_rare; do
    read -r cpu wall < <(best_ms "$work/$case.sql")
    printf '%-16s %8s %8s   (less the opening)\n' "$case" "$((cpu - open_cpu))" "$((wall - open_wall))"
done
