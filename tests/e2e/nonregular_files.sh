#!/usr/bin/env bash
# Where the reader reads a file, a FIFO that nobody writes or a link to
# /dev/zero fails at once, as a missing file would: a pane file with the bell,
# the MorphGNT file with the error box. A settings file of that kind is passed
# over at the activation as a directory is, without a bell. The window answers
# on and the reader stays small.
#   nonregular_files.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/e2e-book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

# A reader that did read /dev/zero to its end would take the machine's
# memory with it; under this bound it fails instead.
ulimit -v 1000000

bells_are() { [ "$(bells)" = "$1" ]; }

for kind in fifo zero; do
  rm -rf "$WORK" && mkdir "$WORK"
  copy_fixture "$FIXTURE"
  for f in quadrivo.ini sblgnt_2010/61-Mt-APP.txt sblgnt_2010/61-Mt-morphgnt.txt; do
    rm -f "$WORK/$f"
    if [ "$kind" = fifo ]; then mkfifo "$WORK/$f"; else ln -s /dev/zero "$WORK/$f"; fi
  done

  start_reader
  # The apparatus pane is the last to load: the other three show the book.
  # Its bell comes after the activation's, had there been one.
  keys alt+f o Return
  wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
  bells_are 1 || fail "$kind as quadrivo.ini and the apparatus file: want the apparatus file's bell alone, got $(bells)"
  # A Greek word of 1:1 (see parsing_copy.sh).
  double_click 596 100
  expect_error_box "File not found"

  peak=$(peak_memory_kb)
  [ "$peak" -lt 102400 ] || fail "$kind: the reader grew to $peak kB"
  # Quit writes quadrivo.ini: give it a plain one.
  rm "$WORK/quadrivo.ini"
  quit_reader
done
echo "ok"
