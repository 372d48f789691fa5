#!/usr/bin/env bash
# Starts a private Firebird 3 server for the tests that need a real login
# check: bound to 127.0.0.1 only, on the first free port from 3055, with its
# own configuration root, security database, lock folder and data folder,
# all inside the folder given as the only argument (created 0700 if needed),
# running as the calling user.
#
# Writes, inside that folder:
#   firebird.pid  the server's PID (scripts/fb-server-stop.sh stops it by it)
#   server.env    export lines for the tests: NVDB_TEST_FB_HOST, _PORT, _USER,
#                 _PASSWORD (a random password made for this run), _USER2 and
#                 _PASSWORD2 (a user without the right to create databases)
#                 and _DATA (the folder where the server may create databases)
# Passwords are never printed. Exits non-zero, with the reason on stderr,
# when the server cannot start.
set -euo pipefail

dir=${1:?usage: fb-server-start.sh FOLDER}
log() { echo "fb-server-start: $*" >&2; }

server=/usr/sbin/firebird
[[ -x $server ]] || { log "$server is missing (package firebird3.0-server; run scripts/install-deps.sh)"; exit 1; }
sys_root=$(dirname "$(dpkg -L firebird3.0-server-core | grep '/plugins/libEngine12\.so$')")
sys_root=${sys_root%/plugins}

umask 077
mkdir -p "$dir"
chmod 700 "$dir"
dir=$(cd "$dir" && pwd)
mkdir -p "$dir/root" "$dir/lock" "$dir/data"

# A password made for this run only.
random_password() { head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20; }
sysdba_password=$(random_password)
user=NVDBTEST
password=$(random_password)
# A second user, as a server's ordinary user is: no right to create databases.
user2=NVDBTEST2
password2=$(random_password)

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=3055
while port_in_use "$port"; do
    port=$((port + 1))
    ((port < 3155)) || { log "no free port between 3055 and 3154 on 127.0.0.1"; exit 1; }
done

# Configuration root: the packaged engine files, our own firebird.conf.
for f in UDF firebird.msg intl lib plugins plugins.conf; do
    [[ -e $sys_root/$f ]] && ln -sfn "$(readlink -f "$sys_root/$f")" "$dir/root/$f"
done
cat > "$dir/root/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $dir/security3.fdb
CONF
cat > "$dir/root/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
CONF
export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock

# Security database with SYSDBA and the test user, made through the embedded
# engine before the server runs.
sec=$dir/security3.fdb
rm -f "$sec"
echo "create database '$sec';" | isql-fb -q -bail >/dev/null
isql-fb -q -bail -user SYSDBA "$sec" >/dev/null <<SQL
create or alter user SYSDBA password '$sysdba_password' using plugin Srp;
create or alter user $user password '$password' using plugin Srp;
grant create database to user $user;
create or alter user $user2 password '$password2' using plugin Srp;
commit;
SQL

setsid "$server" >>"$dir/server.out" 2>&1 </dev/null &
pid=$!
echo "$pid" > "$dir/firebird.pid"

# Ready when the service manager answers a login over TCP (the password is
# read from a private file, so it never shows in the process list).
printf '%s' "$sysdba_password" > "$dir/sysdba.password"
deadline=$((SECONDS + 30))
until fbsvcmgr "127.0.0.1/$port:service_mgr" -user SYSDBA -fetch_password "$dir/sysdba.password" \
        -info_server_version >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
        log "the server stopped during start-up; see $dir/server.out"
        rm -f "$dir/firebird.pid"
        exit 1
    fi
    if ((SECONDS >= deadline)); then
        log "the server did not answer within 30 s"
        kill "$pid" 2>/dev/null || true
        rm -f "$dir/firebird.pid"
        exit 1
    fi
    sleep 0.2
done

cat > "$dir/server.env" <<ENV
export NVDB_TEST_FB_HOST=127.0.0.1
export NVDB_TEST_FB_PORT=$port
export NVDB_TEST_FB_USER=$user
export NVDB_TEST_FB_PASSWORD=$password
export NVDB_TEST_FB_USER2=$user2
export NVDB_TEST_FB_PASSWORD2=$password2
export NVDB_TEST_FB_DATA=$dir/data
ENV
log "server PID $pid listening on 127.0.0.1:$port (user $user)"
