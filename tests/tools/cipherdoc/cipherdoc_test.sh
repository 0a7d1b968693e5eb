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

# Input and output that fail are told, with exit status 2, never taken for a bad document or success.
for mode in encrypt decrypt; do
  src="$tmp/plain"; [ "$mode" = decrypt ] && src="$tmp/enc"
  "$TOOL" $mode --pass "$PASS" <"$src" >/dev/full 2>"$tmp/err"; status=$?
  [ "$status" -eq 2 ] && grep -q "cannot write the output" "$tmp/err" || fail "$mode to a full output: exit $status, $(cat "$tmp/err")"
  "$TOOL" $mode --pass "$PASS" <"$tmp" >/dev/null 2>"$tmp/err"; status=$?
  [ "$status" -eq 2 ] && grep -q "cannot read the input" "$tmp/err" || fail "$mode from a folder: exit $status, $(cat "$tmp/err")"
  "$TOOL" $mode --pass "$PASS" <&- >/dev/null 2>"$tmp/err"; status=$?
  [ "$status" -eq 2 ] && grep -q "cannot read the input" "$tmp/err" || fail "$mode from a closed input: exit $status, $(cat "$tmp/err")"
done
# What encrypt writes, decrypt reads: an input too long for that is refused up front.
head -c 800000 /dev/zero | tr '\0' 'a' >"$tmp/long"
"$TOOL" encrypt --pass "$PASS" <"$tmp/long" >"$tmp/long.enc" 2>"$tmp/err"; status=$?
if [ "$status" -eq 0 ]; then
  "$TOOL" decrypt --pass "$PASS" <"$tmp/long.enc" | cmp -s - "$tmp/long" || fail "encrypt made a document decrypt refuses"
else
  [ "$status" -eq 1 ] && grep -q "input too long" "$tmp/err" || fail "long input: exit $status, $(cat "$tmp/err")"
fi
echo "cipherdoc_test: ok"
