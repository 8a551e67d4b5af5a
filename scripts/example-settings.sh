#!/usr/bin/env bash
# Creates, on first use, the preference file that `make run` starts the program with:
# one source "Examples" for the repository's examples folder, active. The user's own
# preferences are never touched.
set -euo pipefail
file=$1
[ -e "$file" ] && exit 0
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$(dirname "$file")"
# JSON text of the source record, then quoted for the INI file.
json_path=$(printf '%s' "$root/examples" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')
record="{\"name\":\"Examples\",\"path\":\"$json_path\"}"
ini_value=$(printf '%s' "$record" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')
cat >"$file" <<INI
[General]
currentSource=Examples
sources="$ini_value"
INI
