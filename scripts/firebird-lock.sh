# Sourced by the scripts that use the embedded Firebird engine: where the
# engine's lock folder /tmp/firebird is not writable for this user (the
# Firebird server package makes it the server's own), the locks go to a
# private folder, the same one the programs choose.
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -d /tmp/firebird ] && [ ! -w /tmp/firebird ]; then
  export FIREBIRD_LOCK="/tmp/firebird-$(id -u)"
  mkdir -p -m 700 "$FIREBIRD_LOCK"
fi
