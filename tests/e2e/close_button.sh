#!/usr/bin/env bash
# Closing the window through the window manager (Alt+F4 under openbox) ends
# the reader with status 0 and writes no settings.
#   close_button.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
# A 17th line: any rewrite of the file would drop it.
printf '%s\n' 200 200 1158 599 "Noto Sans Light" 12 Mat \
  negnt_1975/40_matthieu_neg.txt esvnt_2016/40_matthew.txt sblgnt_2010/61-Mt.txt \
  sblgnt_2010/61-Mt-APP.txt sblgnt_2010/61-Mt-morphgnt.txt 0 0 135 24 "not a setting" >"$WORK/quadrivo.ini"
cp "$WORK/quadrivo.ini" "$ROOT/before.ini"
start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
# Without --window the keys go through the server, where the window manager
# has grabbed Alt+F4; it asks the window to close.
keys alt+F4
wait_exit
[ "$STATUS" = 0 ] || fail "closing the window ended the reader with status $STATUS"
cmp -s "$ROOT/before.ini" "$WORK/quadrivo.ini" || fail "the settings file changed"
echo "ok"
