#!/usr/bin/env bash
# Writes every picture of a corpus with a given tavo and, when a reference
# set is named, compares them with it byte for byte: the check that a change
# meant to make the viewer faster leaves every picture as it was.
#
#   scripts/corpus_pictures.sh PROGRAM CORPUS_DIR OUT_DIR [REFERENCE_DIR]
#
# CORPUS_DIR holds rip/ (scenes, with icons/ beside it), ansi/ and icons/.
# OUT_DIR gets rip/, ansi/, canvas/ (the ANSI files with --canvas) and
# icons/ (the icon files shown as pictures). The stroked fonts come from
# the repository's data/fonts, so that both programs draw with the same ones.
# Exit status: 0 when every picture was written (and equals its reference),
# 1 otherwise.
set -u

if [ $# -lt 3 ]; then
  echo "usage: $0 PROGRAM CORPUS_DIR OUT_DIR [REFERENCE_DIR]" >&2
  exit 2
fi
program=$1
corpus=$2
out=$3
reference=${4:-}
repo=$(cd "$(dirname "$0")/.." && pwd)
export RIPFONTS="$repo/data/fonts"

shopt -s nullglob
rm -rf "$out"
mkdir -p "$out"

run() { # SET FILES... : one headless run writing OUT/SET
  local set=$1
  shift
  local extra=()
  [ "$set" = canvas ] && extra=(--canvas)
  "$program" --headless /p0 "/i$corpus/icons" "${extra[@]}" --png "$out/$set" "$@" >/dev/null 2>&1
}

run rip "$corpus"/rip/*.RIP
ansi=("$corpus"/ansi/*)
run ansi "${ansi[@]}"
run canvas "${ansi[@]}"
run icons "$corpus"/icons/*

written=$(find "$out" -name '*.png' | wc -l)
echo "pictures written: $written"
[ "$written" -gt 0 ] || exit 1
[ -n "$reference" ] || exit 0

status=0
differing=0
while IFS= read -r picture; do
  relative=${picture#"$reference"/}
  if ! cmp -s "$picture" "$out/$relative"; then
    echo "differs or missing: $relative"
    differing=$((differing + 1))
    status=1
  fi
done < <(find "$reference" -name '*.png' | sort)
while IFS= read -r picture; do
  relative=${picture#"$out"/}
  if [ ! -e "$reference/$relative" ]; then
    echo "not in the reference: $relative"
    status=1
  fi
done < <(find "$out" -name '*.png' | sort)
echo "pictures differing from the reference: $differing of $(find "$reference" -name '*.png' | wc -l)"
exit $status
