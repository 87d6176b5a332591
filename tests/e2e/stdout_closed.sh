#!/usr/bin/env bash
# Started with its standard output closed, the reader cannot sound the bell:
# a book whose French file is missing then reports that error in the
# uncaught-error box, and the reader goes on answering.
#   stdout_closed.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
rm "$WORK/negnt_1975/40_matthieu_neg.txt"
READER_STDOUT=closed start_reader
wait_caption "Quadrivo"
keys alt+f o Return
expect_error_box "Disk write error"
# The error left the loading before the caption was set.
caption_is "Quadrivo" || fail "caption: want 'Quadrivo', got '$(caption)'"

keys alt+h a
poll 5 has_dialog || fail "Help > About showed no box after the error"
keys Return
poll 5 no_dialog || fail "the About box stayed open"
alive || fail "the reader ended"
echo "ok"
