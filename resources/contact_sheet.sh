#!/usr/bin/env bash
# Redraws docs/artwork.png, the contact sheet that shows the program's
# pictures to readers of the README: the seven tiles and the icon enlarged,
# then the six palette images. Reads the files the build drew; run it after
# scripts/build whenever the artwork changes. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
artwork=${1:-build/host/resources/artwork}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

label() {  # picture, scale, text, output
    convert "$1" -filter point -resize "$2" -background white -gravity center \
        -font DejaVu-Sans -pointsize 14 label:"$3" -append -bordercolor white -border 8 "$4"
}

n=0
for name in SOL POINT CAISSE CAIPOINT PERSO MUR RIEN; do
    label "$artwork/$name.bmp" 400% "$name" "$work/t$n.png"
    n=$((n + 1))
done
convert "$artwork/editcratovan.ico" -flatten "$work/icon.png"
label "$work/icon.png" 400% "icon 500" "$work/t$n.png"
convert "$work"/t?.png +append "$work/tiles.png"

n=0
for name in SELECSOL SELECPOINT SELECCAISSE SELECCAIPOINT SELECPERSO SELECMUR; do
    label "$artwork/$name.bmp" 200% "$name" "$work/p$n.png"
    n=$((n + 1))
done
convert "$work"/p?.png +append "$work/palettes.png"

mkdir -p docs
convert "$work/tiles.png" "$work/palettes.png" -background white -gravity center -append \
    -depth 8 -strip docs/artwork.png
echo "Wrote docs/artwork.png"
