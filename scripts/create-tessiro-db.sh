#!/usr/bin/env bash
# Creates an empty Tessiro database at the given path (owned by the user
# NORVALE, UTF8) from the schema scripts in importer/schema/, through the
# embedded engine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
db="$1"
user="${2:-NORVALE}"
source "$top/scripts/firebird-lock.sh"
rm -f "$db"
printf "CREATE DATABASE '%s' USER '%s' DEFAULT CHARACTER SET UTF8;\n" "$db" "$user" | isql-fb -q -bail
gfix -write async -user "$user" "$db"
for script in "$top"/importer/schema/*.sql; do
  isql-fb -q -bail -user "$user" "$db" -i "$script"
done
