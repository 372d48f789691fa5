#!/usr/bin/env bash
# Creates an empty Tessiro database at the given path (owned by the user
# NORVALE, UTF8) from the schema scripts of a folder, through the embedded
# engine:
#
#   create-tessiro-db.sh DATABASE [USER] [SCHEMA_FOLDER]
#
# SCHEMA_FOLDER defaults to importer/schema/, our own schema, whose database
# keeps asynchronous writes; any other schema (tests/schema-cliente/, a
# customer's) ends with Firebird's default, forced writes on. The scripts
# always run with writes asynchronous, which makes the creation fast.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
db="$1"
user="${2:-NORVALE}"
schema="${3:-$top/importer/schema}"
schema=$(cd "$schema" && pwd)
source "$top/scripts/firebird-lock.sh"
rm -f "$db"
printf "CREATE DATABASE '%s' USER '%s' DEFAULT CHARACTER SET UTF8;\n" "$db" "$user" | isql-fb -q -bail
gfix -write async -user "$user" "$db"
for script in "$schema"/*.sql; do
  isql-fb -q -bail -user "$user" "$db" -i "$script"
done
if [ "$schema" != "$top/importer/schema" ]; then
  gfix -write sync -user "$user" "$db"
fi
