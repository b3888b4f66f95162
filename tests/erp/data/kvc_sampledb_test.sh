#!/usr/bin/env bash
# kvc-sampledb as the build runs it: the database from the sample data, and
# for a broken file an error naming file and line, the last database kept.
# Usage: kvc_sampledb_test.sh <path to kvc-sampledb> <the erp/data folder>
set -u
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/expect.sh"

check "builds" 0 "" "$tool" "$data" "$work/erp.db"
[ -s "$work/erp.db" ] || fail "no database written"

cp -r "$data" "$work/data"
printf '03,三厂\n' >>"$work/data/tables/CMSMB.csv"
line=$(wc -l <"$work/data/tables/CMSMB.csv")
cp "$work/erp.db" "$work/before.db"
err=$("$tool" "$work/data" "$work/erp.db" 2>&1 >/dev/null)
expect "broken file" 1 \
    "kvc-sampledb: $work/data/tables/CMSMB.csv:$line: 2 fields where the header names 5 columns" \
    $? "$err"
cmp -s "$work/erp.db" "$work/before.db" || fail "the last database was not kept"

err=$("$tool" "$work/none" "$work/other.db" 2>&1 >/dev/null)
rc=$?
case $err in
"kvc-sampledb: $work/none/tables: "?*) expect "no source folder" 1 "" "$rc" "" ;;
*) fail "no source folder: $err" ;;
esac
[ -e "$work/other.db" ] && fail "a database without source"

finish
