#!/usr/bin/env bash
# Runs database tests of nvdb_tests as the unprivileged account "nobody" with
# no FIREBIRD_LOCK set: where the Firebird server package owns /tmp/firebird,
# the library must pick a lock folder of the user's own. Needs root to switch
# accounts; exits 77 (skipped) otherwise.
set -euo pipefail
binary=${1:?usage: as-normal-user.sh NVDB_TESTS_BINARY}
if [[ $(id -u) -ne 0 ]] || ! command -v runuser >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "skipped: switching to the account nobody needs root and runuser"
    exit 77
fi
if ! runuser -u nobody -- test -r "$binary"; then
    echo "skipped: nobody cannot read $binary"
    exit 77
fi
cd /
runuser -u nobody -- env -u FIREBIRD_LOCK TMPDIR=/tmp "$binary" \
    --gtest_filter='FbClient.EveryParameterKindReadsBackByType:Database.ExplicitTransactionShowsRowsToOthersOnlyAfterCommit'
