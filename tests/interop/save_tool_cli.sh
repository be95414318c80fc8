#!/usr/bin/env bash
# sniperforge-save from the outside: exit codes and messages of show and write.
#   save_tool_cli.sh SAVE_TOOL
set -uo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
expect() {  # name status message-part command...
  local name=$1 status=$2 part=$3
  shift 3
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$status" ] || ! grep -qF -- "$part" <<<"$out"; then
    echo "FAIL $name: exit $rc, output: $out"; fail=1
  else
    echo "ok   $name"
  fi
}
fresh='{"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,"WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]}'

expect "no arguments" 2 "usage:" "$tool"
expect "unknown command" 2 "unknown command 'dump'" "$tool" dump "$work/x"
expect "too many arguments" 2 "usage:" "$tool" show a b
expect "help" 0 "usage:" "$tool" --help
expect "missing file" 2 "cannot open '$work/none': No such file or directory" "$tool" show "$work/none"
expect "write" 0 "" bash -c "\"$tool\" write \"$work/s.data\" <<<'$fresh'"
expect "show" 0 "$fresh" "$tool" show "$work/s.data"
head -c 120 "$work/s.data" >"$work/cut.data"
expect "cut file" 2 "'$work/cut.data': byte 111: cut short" "$tool" show "$work/cut.data"
expect "bad JSON" 2 "standard input:1:16: syntax error" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'{\"isFirstGame\":}'"
expect "number beyond a double" 2 "standard input:1:34: number overflow" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\"unlockNum\":0/\"unlockNum\":1e400}'"
expect "unlockNum below range" 2 "standard input: /unlockNum: -7 is outside 0..8" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\"unlockNum\":0/\"unlockNum\":-7}'"
expect "clickCount below range" 2 "/clickCount: 0 is outside 1 and up" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\"clickCount\":1/\"clickCount\":0}'"
expect "maxLevelGun above range" 2 "/maxLevelGun: 21 is outside 1..20" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\"maxLevelGun\":1/\"maxLevelGun\":21}'"
expect "negative cell" 2 "/WeaponData/0/0: -1 is outside 0..20" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\[\[0,/[[-1,}'"
expect "foreign JSON" 2 "standard input: /WeaponData/0: expected a row of 4 integers" \
  bash -c "\"$tool\" write \"$work/j.data\" <<<'${fresh/\[0,0,0,0\],/[0],}'"
if [ -e "$work/j.data" ]; then echo "FAIL bad JSON left a file"; fail=1; fi
expect "unwritable place" 2 "cannot create a temporary file beside '$work/no/dir.data'" \
  bash -c "\"$tool\" write \"$work/no/dir.data\" <<<'$fresh'"
exit $fail
