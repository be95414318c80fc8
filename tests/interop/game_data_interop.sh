#!/usr/bin/env bash
# The workshop save against the standard .NET BinaryFormatter (mono), both ways,
# and the coin format against the C# runtime's number formatting.
#   game_data_interop.sh SAVE_TOOL COIN_CHECK FORMATTER_EXE
# Exits 77 (skipped) when mono or the compiled formatter is missing.
set -euo pipefail
tool=$1 coin=$2 formatter=$3
if ! command -v mono >/dev/null || [ ! -f "$formatter" ]; then
  echo "mono or the C# formatter is missing: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work"  # mono keeps its settings under HOME
fail=0
check() {  # name expected actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1
  else
    echo "ok   $1"
  fi
}

# Records as the formatter prints them: flag unlockNum clickCount maxLevelGun grid...
records=(
  "false 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
  "true 8 41 12 1 2 3 4 5 6 7 8 9 10 11 12 12 0 0 1"
  "false -2147483648 2147483647 -1 -1 0 2147483647 -2147483648 3 3 3 3 0 0 0 0 16 15 14 13"
)
for rec in "${records[@]}"; do
  read -r -a v <<<"$rec"
  json=$(printf '{"isFirstGame":%s,"unlockNum":%s,"clickCount":%s,"maxLevelGun":%s,"WeaponData":[[%s,%s,%s,%s],[%s,%s,%s,%s],[%s,%s,%s,%s],[%s,%s,%s,%s]]}' "${v[@]}")

  # Game writes, formatter reads (any 32-bit values: the format, not the game's ranges).
  "$tool" write-any "$work/game.data" <<<"$json"
  check "formatter reads the game's save ($rec)" "$rec" "$(mono "$formatter" read "$work/game.data")"

  # Formatter writes, game reads.
  mono "$formatter" write "$work/net.data" "${v[@]}"
  check "game reads the formatter's save ($rec)" "$json" "$("$tool" show "$work/net.data")"

  # Same record, same bytes.
  if cmp -s "$work/game.data" "$work/net.data"; then
    echo "ok   same bytes as the formatter"
  else
    echo "FAIL the game's save differs from the formatter's"; fail=1
    cmp -l "$work/game.data" "$work/net.data" | head -5 || true
  fi
done

# A formatter save whose grid is not 4 x 4 is refused, saying so.
mono "$formatter" write-grid "$work/odd.data" 3 5
set +e
message=$("$tool" show "$work/odd.data" 2>&1)
status=$?
set -e
check "a 3 x 5 grid is refused" "2 WeaponData is 3 x 5, expected 4 x 4" \
  "$status $(grep -o 'WeaponData is 3 x 5, expected 4 x 4' <<<"$message")"

# The coin format, amount by amount.
"$coin" amounts >"$work/amounts"
mono "$formatter" coin <"$work/amounts" >"$work/net.coins"
"$coin" format <"$work/amounts" >"$work/game.coins"
if diff "$work/net.coins" "$work/game.coins" >"$work/coins.diff"; then
  echo "ok   coin format matches the C# runtime for $(wc -l <"$work/amounts") amounts"
else
  echo "FAIL coin format differs from the C# runtime (C# first):"; head -20 "$work/coins.diff"; fail=1
fi
exit $fail
