#!/usr/bin/env bash
# kvc-tool jobs against the job store of a real reportcounterd, read while
# the server runs and after it stopped, and its errors.
# Usage: kvc_tool_jobs_test.sh <kvc-tool> <reportcounterd>
set -u
tool=$1
daemon=$2
source "$(dirname "$0")/expect.sh"
source "$(dirname "$0")/reportcounterd.sh"

# Job numbers and moments depend on the day: masked, keeping their widths.
mask() {
    sed -E 's/[0-9]{8}(0000[0-9]{2})/YYYYMMDD\1/g; s/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/YYYY-MM-DD hh:mm:ss/g; s/"received_at":\{"\$date":"[^"]*"\}/"received_at":"AT"/'
}

header='{"$lo":1,"items":["WVTR57",10,1,"TqTest60","DS","TqTest60",{"$date":"2024-05-15T12:00:00.000"},"WVTR57S.Class1","R",1]}'
request='[['"$header"',{"$lo":1,"items":[["打印日期","edPrintDate"]]},{"$lo":1,"items":["20240515"]}]]'
local_request='[['"${header/\"DS\"/\"张三\"}"',{"$lo":1,"items":[["打印日期","edPrintDate"]]},{"$lo":1,"items":["<20240515>"]}],"PC01"]'

start_daemon "$work/jobs.db"
"$tool" rpc "$endpoint" Request "$request" >/dev/null
"$tool" rpc "$endpoint" Request1 "$local_request" >/dev/null
"$tool" rpc "$endpoint" Request '[[1,2]]' >/dev/null # refused, so not stored
second=$("$tool" jobs --store "$work/jobs.db" --json | sed -n '2s/^{"job":"\([0-9]*\)".*/\1/p')
"$tool" rpc "$endpoint" UpdateStatus1 '["'"$second"'","",{"$date":"2024-05-15T12:05:00.000"}]' >/dev/null

table='JOB             USER  PROGRAM  KIND      STATUS  RECEIVED
YYYYMMDD000001  DS    WVTR57   Request   queued  YYYY-MM-DD hh:mm:ss
YYYYMMDD000002  张三    WVTR57   Request1  done    YYYY-MM-DD hh:mm:ss'
out=$("$tool" jobs --store "$work/jobs.db" | mask)
expect "jobs lists the stored requests while the server runs" 0 "$table" $? "$out"

out=$("$tool" jobs --db "$work/jobs.db" --json | mask)
expect "jobs --json gives each job and its whole request" 0 \
    '{"job":"YYYYMMDD000001","status":"queued","program":"WVTR57","user":"DS","company":"TqTest60","run_mode":1,"start":{"$date":"2024-05-15T12:00:00.000"},"periodic":false,"received_at":"AT","kind":"Request","database":"TqTest60","computer":"","request":'"${request:1:-1}"'}
{"job":"YYYYMMDD000002","status":"done","program":"WVTR57","user":"张三","company":"TqTest60","run_mode":1,"start":{"$date":"2024-05-15T12:00:00.000"},"periodic":false,"received_at":"AT","kind":"Request1","database":"TqTest60","computer":"PC01","request":'"$(printf '%s' "$local_request" | sed -E 's/^\[(.*),"PC01"\]$/\1/')"'}' $? "$out"
stop_daemon

out=$("$tool" jobs --store "$work/jobs.db" | mask)
expect "jobs lists the same once the server stopped" 0 "$table" $? "$out"

printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\KVC\\ReportCounterS]\r\n"JobStore"="Z:%s"\r\n' \
    "$(printf '%s' "$work/jobs.db" | sed 's|/|\\\\|g')" >"$work/registry.reg"
out=$(KVC_REGISTRY="$work/registry.reg" "$tool" jobs | mask)
expect "jobs reads the store the registry names" 0 "$table" $? "$out"

start_daemon "$work/none.db"
stop_daemon
out=$("$tool" jobs --store "$work/none.db")
expect "jobs on a store without jobs says so" 0 'no jobs' $? "$out"
out=$("$tool" jobs --store "$work/none.db" --json)
expect "jobs --json on a store without jobs prints nothing" 0 '' $? "$out"

: >"$work/empty.db"
printf 'not a database, but long enough to be read as one.......................................................\n' >"$work/text.db"
err=$("$tool" jobs --store "$work/missing.db" 2>&1 >/dev/null)
expect "jobs without the file exits 1" 1 "kvc-tool jobs: no job store at $work/missing.db" $? "$err"
[ ! -e "$work/missing.db" ]
expect "jobs creates no file" 0 '' $? ''
err=$("$tool" jobs --store "$work/empty.db" 2>&1 >/dev/null)
expect "jobs on an empty file exits 1" 1 \
    "kvc-tool jobs: $work/empty.db is not a job database: it holds no job queue" $? "$err"
[ ! -s "$work/empty.db" ]
expect "jobs leaves an empty file empty" 0 '' $? ''
err=$("$tool" jobs --store "$work/text.db" 2>&1 >/dev/null)
expect "jobs on another file exits 1" 1 \
    "kvc-tool jobs: $work/text.db is not a job database: Job database: file is not a database" $? "$err"
err=$(KVC_REGISTRY="$work/missing.reg" "$tool" jobs 2>&1 >/dev/null)
expect "jobs without a store exits 1" 1 \
    'kvc-tool jobs: no job store: give --store FILE or set the registry value HKEY_LOCAL_MACHINE\Software\KVC\ReportCounterS "JobStore"' $? "$err"

finish
