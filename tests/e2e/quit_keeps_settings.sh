#!/usr/bin/env bash
# Files > Quit writes the settings where the user keeps them, as the user
# made them: through a link into the file it names (the link stays), and with
# the file's own mode.
#   quit_keeps_settings.sh QUADRIVO FIXTURE   (FIXTURE: tests/fixtures/book)
BINARY=$1
FIXTURE=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

settings() {
  printf '%s\n' 200 200 "$1" "$2" "Noto Sans Light" 12 Mat negnt_1975/40_matthieu_neg.txt \
    esvnt_2016/40_matthew.txt sblgnt_2010/61-Mt.txt sblgnt_2010/61-Mt-APP.txt \
    sblgnt_2010/61-Mt-morphgnt.txt 0 0 0 0
}

for setup in link plain; do
  rm -rf "$WORK" "$ROOT/keep" && mkdir "$WORK" "$ROOT/keep"
  copy_fixture "$FIXTURE"
  file=$WORK/quadrivo.ini
  if [ "$setup" = link ]; then
    file=$ROOT/keep/settings.ini
    ln -s ../keep/settings.ini "$WORK/quadrivo.ini"
  fi
  settings 1158 599 >"$file"
  chmod 600 "$file"

  start_reader
  wait_caption "Quadrivo: esvnt_2016/40_matthew.txt"
  read -r x y _ <<<"$(geometry)"
  xdotool windowsize "$WID" 900 500
  poll 5 geometry_is "$x $y 900 500" || fail "resize: got '$(geometry)'"
  quit_reader

  expect_file "$file" "$(settings 900 500)
"
  [ "$(stat -c %a "$file")" = 600 ] || fail "$setup: the file's mode became $(stat -c %a "$file")"
  if [ "$setup" = link ]; then
    [ "$(readlink "$WORK/quadrivo.ini")" = ../keep/settings.ini ] || fail "the link was replaced"
  fi
  ! compgen -G "$(dirname "$file")/*.tmp-*" >/dev/null || fail "$setup: a temporary file was left"
done
echo "ok"
