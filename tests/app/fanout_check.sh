#!/usr/bin/env bash
# fanout_check.sh PROGRAM DOCUMENT PULSAR
# Runs the local GNU parallel example of DOCUMENT (the sh block after the
# line "<!-- local fan-out example -->") with PROGRAM as `tessaly`, on the
# pulsar and a blinker, and checks the summary lines and the CSV files it
# brings back. Exits 77 (skipped) when GNU parallel is not installed.
set -euo pipefail
program=$1 document=$2 pulsar=$3
if ! parallel --version 2>/dev/null | grep -q 'GNU parallel'; then
    echo "GNU parallel is not installed"
    exit 77
fi
example=$(awk '/<!-- local fan-out example -->/ { found = 1; next }
               found && /^```sh/ { inside = 1; next }
               inside && /^```/ { exit }
               inside' "$document")
[ -n "$example" ] || { echo "no local fan-out example in $document"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/soups"
ln -s "$program" "$work/bin/tessaly"
cp "$pulsar" "$work/soups/pulsar.rle"
printf 'x = 3, y = 1, rule = B3/S23\n3o!\n' >"$work/soups/blinker.rle"

cd "$work"
HOME="$work/home" PATH="$work/bin:$PATH" bash -c "$example" >output 2>errors || {
    cat errors
    exit 1
}
expected=$(printf '%s\t%s\n' \
    soups/blinker.rle "generations 2, alive 3, period 2 from generation 0" \
    soups/pulsar.rle "generations 3, alive 48, period 3 from generation 0")
if [ "$(sort output)" != "$expected" ]; then
    echo "summary lines:"; cat output; echo "expected:"; echo "$expected"; cat errors
    exit 1
fi
# Generation 0 and one row a generation.
check_csv() {
    local rows
    rows=$(wc -l <"$1")
    [ "$(head -1 "$1")" = "generation,alive,births,deaths,changes" ] && [ "$rows" -eq "$2" ] ||
        { echo "$1:"; cat "$1"; exit 1; }
}
check_csv soups/blinker.csv 4
check_csv soups/pulsar.csv 5
echo "the local fan-out example runs"
