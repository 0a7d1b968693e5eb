#!/usr/bin/env bash
# Makes the ad layer's shipped files in data/: the enciphered documents from tools/cipherdoc/documents and
# the pictures painted by promoart. The pass phrase and the GameId are read from data/game.ini.
# Usage: tools/cipherdoc/make-documents.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build-check}"
setting() { sed -n "/^\[promo\]/,/^\[/{s/^$1 *= *//p}" data/game.ini | head -n1; }
PASS="$(setting cipher_passphrase)"
ID="$(setting game_id)"
[ -n "$PASS" ] || { echo "make-documents: promo.cipher_passphrase is not set in data/game.ini" >&2; exit 1; }
PASSFILE="$(mktemp)"
trap 'rm -f "$PASSFILE"' EXIT
printf '%s\n' "$PASS" >"$PASSFILE"
for doc in UserDetails.xml LoadText.txt UserContent.txt; do
  "$BUILD/tools/cipherdoc/cipherdoc" encrypt --pass-file "$PASSFILE" <"tools/cipherdoc/documents/$doc" >"data/$ID$doc"
  # Check the round trip before anything ships.
  "$BUILD/tools/cipherdoc/cipherdoc" decrypt --pass-file "$PASSFILE" <"data/$ID$doc" | cmp -s - "tools/cipherdoc/documents/$doc"
done
"$BUILD/tools/promoart/promoart" data "$ID"
echo "make-documents: data/$ID* written"
