#!/usr/bin/env bash
# A real double-click on a Greek word, then Parsing > Copy: the clipboard
# holds the parsing caption exactly as stored, an "&" included.
#   parsing_copy.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/e2e-book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

copy_fixture "$FIXTURE"
# Settings without a book: the glossary is loaded only when a settings file
# is read through (the empty pane paths cost one bell).
printf '200\n200\n1158\n599\nNoto Sans Light\n12\n\n\n\n\n\n\n0\n0\n0\n0\n' >"$WORK/quadrivo.ini"
start_reader
wait_caption "Quadrivo: "
open_matthew

# At the window's 1158 pixels the Greek pane starts 584 pixels in; 596 lies
# inside the first letters of each line. The pane holds one word a line:
# eight lines of 1:1's first word, then eleven lines of a 1:2 word, so each
# height below stands well inside its block whatever the line height.
cases=(
  "100|Mat 1:1 N- ----NSF- Βίβλος Βίβλος βίβλος βίβλος. Gloss: book"
  "330|Mat 1:2 V- 3AAI-S-- ἐγέννησεν ἐγέννησεν ἐγέννησεν γεννάω. Gloss: beget & father"
)
for c in "${cases[@]}"; do
  y=${c%%|*}
  want=${c#*|}
  double_click 596 "$y"
  copy_parsing_expect "$want"
done
alive || fail "the reader ended"
echo "ok"
