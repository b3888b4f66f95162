# A real reportcounterd for the command-line tests of kvc-tool. Source it
# with $daemon (the program) set: it makes the folder $work, removed at exit
# with any server still running. start_daemon DB starts a server on a free
# loopback port over the database DB and sets $endpoint; stop_daemon stops it
# with SIGTERM and answers its exit code.
work=$(mktemp -d)
daemon_pid=
cleanup() {
    [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_daemon() { # database file
    "$daemon" --listen 127.0.0.1:0 --db "$1" >"$work/daemon.out" &
    daemon_pid=$!
    # Bounded generously: a loaded machine may take seconds to start a program.
    for _ in $(seq 1 1200); do
        grep -q '^listening on ' "$work/daemon.out" 2>/dev/null && break
        kill -0 "$daemon_pid" 2>/dev/null || break
        sleep 0.05 # waiting for a child to start, not for a race
    done
    endpoint=$(sed -n 's/^listening on //p' "$work/daemon.out")
    [ -n "$endpoint" ] || { echo "FAIL daemon did not start"; exit 1; }
}

stop_daemon() {
    local rc
    kill "$daemon_pid"
    wait "$daemon_pid"
    rc=$?
    daemon_pid=
    return $rc
}
