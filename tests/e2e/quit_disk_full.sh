#!/usr/bin/env bash
# Files > Quit on a disk that the fault shim makes full: a quadrivo.ini with a
# second name, which is written where it stands, keeps its old text whole and
# the error box says why. Once there is room again, Quit writes the whole
# record and the reader ends. The file keeps both its names throughout.
#   quit_disk_full.sh QUADRIVO FIXTURE SHIM   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
SHIM=$(realpath "$3")
. "$(dirname "$0")/lib.sh"

ini=$WORK/quadrivo.ini

# start_with FAULTS: a fresh working directory whose quadrivo.ini has a second
# name, and the reader started in it under FAULTS, its window made 900 x 500.
start_with() {
  stop_reader
  rm -rf "$WORK" "$ROOT/keep" && mkdir "$WORK" "$ROOT/keep"
  copy_fixture "$FIXTURE"
  matthew_settings 1158 599 >"$ini"
  ln "$ini" "$ROOT/keep/settings.ini"
  READER_ENV=(LD_PRELOAD="$SHIM" QUADRIVO_FAULTS="$1")
  start_reader
  wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
  read -r x y _ <<<"$(geometry)"
  xdotool windowsize "$WID" 900 500
  poll 5 geometry_is "$x $y 900 500" || fail "resize: got '$(geometry)'"
}

# expect_settings WIDTH HEIGHT: both names hold that record.
expect_settings() {
  expect_file "$ini" "$(matthew_settings "$1" "$2")
"
  [ "$(stat -c %h "$ini")" = 2 ] || fail "quadrivo.ini has $(stat -c %h "$ini") names, not 2"
  cmp -s "$ini" "$ROOT/keep/settings.ini" || fail "the file's two names differ"
}

# Every write to the file fails.
start_with 'write,pwrite@*:ENOSPC:*/quadrivo.ini'
keys alt+f q
expect_error_box "Disk write error"
alive || fail "the reader ended after the failed Quit"
expect_settings 1158 599

# The first write writes half of the text before the disk is full; the next
# one fails. After that there is room again.
start_with 'write,pwrite@1:half:*/quadrivo.ini;write,pwrite@2:ENOSPC:*/quadrivo.ini'
keys alt+f q
expect_error_box "Disk write error"
alive || fail "the reader ended after the failed Quit"
expect_settings 1158 599
quit_reader
expect_settings 900 500
echo "ok"
