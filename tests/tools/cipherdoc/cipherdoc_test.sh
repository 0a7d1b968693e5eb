#!/usr/bin/env bash
# cipherdoc as a user runs it: round trip through standard input and output, the same bytes as the
# independently made fixtures, the pass phrase from a file, and exit 1 with a message for bad input.
set -u
TOOL="$1"
FIX="$2/tests/promo/fixtures"
PASS="$(head -n1 "$FIX/pass.txt")"
fail() { echo "cipherdoc_test: $*" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

printf 'line one\nline two \xc3\xa9\n' >"$tmp/plain"
"$TOOL" encrypt --pass "$PASS" <"$tmp/plain" >"$tmp/enc" || fail "encrypt failed"
"$TOOL" decrypt --pass "$PASS" <"$tmp/enc" | cmp -s - "$tmp/plain" || fail "round trip changed the text"
printf '%s\n' "$PASS" >"$tmp/pass"
"$TOOL" decrypt --pass-file "$tmp/pass" <"$FIX/document.b64" | cmp -s - "$FIX/document.plain" || fail "fixture not read back"

for bad in "wrong pass phrase" "not base64" "damaged"; do
  case "$bad" in
    "wrong pass phrase") input="$FIX/document.b64"; phrase="Wrong0Pass0Phras" ;;
    "not base64") printf 'hello there' >"$tmp/in"; input="$tmp/in"; phrase="$PASS" ;;
    "damaged") head -c 100 "$FIX/document.b64" >"$tmp/in"; input="$tmp/in"; phrase="$PASS" ;;
  esac
  "$TOOL" decrypt --pass "$phrase" <"$input" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$bad: exit status $status, expected 1"
  grep -q "does not decipher" "$tmp/err" || fail "$bad: no message"
  [ ! -s "$tmp/out" ] || fail "$bad: wrote output"
done
"$TOOL" encrypt <"$tmp/plain" >/dev/null 2>&1 && fail "ran without a pass phrase"
echo "cipherdoc_test: ok"
