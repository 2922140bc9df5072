#!/usr/bin/env bash
# Builds a Firebird database file from the schema fragments beside this script.
# Usage: build_database.sh OUT.fdb
# The fragments NN_name.sql run in file-name order; any error stops the build,
# and OUT.fdb appears only when every fragment has run.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $(basename "$0") OUT.fdb" >&2
    exit 2
fi

schema_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(realpath -m "$1")"
isql="${ISQL:-isql-fb}"

if [[ -e "$out" ]]; then
    echo "$out already exists; not overwriting it" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"

work="$(mktemp -d)"
partial="$(dirname "$out")/.$(basename "$out").partial.$$"
trap 'rm -rf "$work"; rm -f "$partial"' EXIT

run_isql() { # script-file [database]
    local log="$work/isql.log"
    if ! "$isql" -q -bail -ch UTF8 -user SYSDBA ${2:+"$2"} -i "$1" >"$log" 2>&1 || grep -q "^Statement failed\|SQLSTATE\|^Dynamic SQL Error" "$log"; then
        cat "$log" >&2
        return 1
    fi
}

printf "SET SQL DIALECT 3;\nCREATE DATABASE '%s' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;\n" \
    "${partial//\'/\'\'}" >"$work/create.sql" # a quote in the path doubled inside the SQL literal
run_isql "$work/create.sql" || { echo "cannot create $out" >&2; exit 1; }

shopt -s nullglob
mapfile -t fragments < <(printf '%s\n' "$schema_dir"/[0-9]*.sql | LC_ALL=C sort)
for fragment in "${fragments[@]}"; do
    # Each fragment is committed on its own, so data fragments need no COMMIT.
    { cat "$fragment"; printf '\nCOMMIT;\n'; } >"$work/fragment.sql"
    run_isql "$work/fragment.sql" "$partial" || { echo "schema fragment failed: $(basename "$fragment")" >&2; exit 1; }
done

mv "$partial" "$out"
trap 'rm -rf "$work"' EXIT
echo "built $out from ${#fragments[@]} fragments"
