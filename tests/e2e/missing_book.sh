#!/usr/bin/env bash
# Files > Open > Matthew in a directory without the book's files: one bell on
# standard output, no crash, the caption without a path; the book's
# abbreviation and MorphGNT file are taken all the same.
#   missing_book.sh QUADRIVO
BINARY=$1
. "$(dirname "$0")/lib.sh"

start_reader
wait_caption "Quadrivo"
keys alt+f o Return
wait_caption "Quadrivo: "
[ "$(bells)" = 1 ] || fail "want one bell, got $(bells)"
alive || fail "the reader ended after the failed load"
quit_reader
[ "$(bells)" = 1 ] || fail "want one bell in all, got $(bells)"
# No pane path was taken: lines 8 to 11 stay empty.
expect_file "$WORK/quadrivo.ini" "$(printf '%s\n' 200 200 1158 599 "Noto Sans Light" 12 Mat \
  "" "" "" "" sblgnt_2010/61-Mt-morphgnt.txt 0 0 0 0)
"
echo "ok"
