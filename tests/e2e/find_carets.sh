#!/usr/bin/env bash
# Edit > Find with a typed word, then Files > Quit: the settings file holds the
# start of each pane's match as its caret, in characters; panes without the
# word keep their caret at 0.
#   find_carets.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

settings_with_carets() {
  printf '%s\n' 200 200 1158 599 "Noto Sans Light" 12 Mat \
    negnt_1975/40_matthieu_neg.txt esvnt_2016/40_matthew.txt sblgnt_2010/61-Mt.txt \
    sblgnt_2010/61-Mt-APP.txt sblgnt_2010/61-Mt-morphgnt.txt "$@"
}

# word | French, English, Greek and apparatus carets. Characters are not
# bytes: the French pane has two accented letters before Abraham, and the
# Greek pane's title line (13 characters, 25 bytes) stands before Mat.
cases=(
  "Abraham|51 69 0 0"
  "Mat|0 0 14 0"
)
for c in "${cases[@]}"; do
  word=${c%%|*}
  read -r -a carets <<<"${c#*|}"
  rm -rf "$WORK" && mkdir "$WORK"
  copy_fixture "$FIXTURE"
  start_reader
  open_matthew
  find_text "$word"
  quit_reader
  expect_file "$WORK/quadrivo.ini" "$(settings_with_carets "${carets[@]}")
"
done
echo "ok"
