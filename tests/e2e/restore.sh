#!/usr/bin/env bash
# Files > Quit, then a new start: the window comes back where the user put it
# and at the size the user gave it, with the book, the carets and the font of
# the settings file, so that the next Quit writes the same file again.
#   restore.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
start_reader
open_matthew
# The window stands at 200, 200 after the activation; xdotool sees that place
# through the frame's offset, which stays when the window moves.
read -r x y _ <<<"$(geometry)"
moved="$((x + 100)) $((y + 50)) 900 500"
xdotool windowsize "$WID" 900 500
xdotool windowmove "$WID" 300 250
poll 5 geometry_is "$moved" || fail "move and resize: want '$moved', got '$(geometry)'"
find_text "Abraham"  # French and English
find_text "Mat"      # Greek
quit_reader
expect_file "$WORK/quadrivo.ini" "300
250
900
500
Noto Sans Light
12
Mat
negnt_1975/40_matthieu_neg.txt
esvnt_2016/40_matthew.txt
sblgnt_2010/61-Mt.txt
sblgnt_2010/61-Mt-APP.txt
sblgnt_2010/61-Mt-morphgnt.txt
51
69
14
0
"

# The font lines as Edit > Font would have left them; nothing else changes.
sed -i '5s/.*/Noto Serif/; 6s/.*/15/' "$WORK/quadrivo.ini"
stored=$(cat "$WORK/quadrivo.ini"; printf x)
stored=${stored%x}
start_reader
wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
poll 5 geometry_is "$moved" || fail "geometry: want '$moved', got '$(geometry)'"
quit_reader
[ "$(bells)" = 0 ] || fail "the restore sounded $(bells) bell(s)"
expect_file "$WORK/quadrivo.ini" "$stored"
echo "ok"
