#!/usr/bin/env bash
# Stops the server that scripts/fb-server-start.sh started in the given
# folder, by the PID it recorded, and removes the folder. Quiet unless the
# server has to be killed.
set -uo pipefail

dir=${1:?usage: fb-server-stop.sh FOLDER}
log() { echo "fb-server-stop: $*" >&2; }
pidfile=$dir/firebird.pid

# True while the PID is our server process (not a reused PID, not a zombie).
ours() { [[ $(readlink "/proc/$1/exe" 2>/dev/null) == /usr/sbin/firebird ]]; }

if [[ -s $pidfile ]]; then
    pid=$(<"$pidfile")
    if ours "$pid"; then
        kill -TERM "$pid"
        for _ in $(seq 1 100); do
            ours "$pid" || break
            sleep 0.2
        done
        if ours "$pid"; then
            log "PID $pid ignored SIGTERM; sending SIGKILL"
            kill -KILL "$pid"
        fi
    fi
fi
rm -rf "$dir"
