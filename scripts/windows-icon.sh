#!/usr/bin/env bash
# Makes resources/windows/zirazez.ico, the Windows executable's icon, again from the program's
# own icon, resources/calculator.xpm, at the sizes Windows asks for: 16, 32 and 48 pixels for
# menus, the task bar and Explorer's lists, 256 for Explorer's large views. The drawing is
# pixel art of 32 x 32, so it is scaled by whole pixels (nearest neighbour) rather than blurred;
# the 256 picture is stored as PNG, as Windows keeps its large icons.
#
#   bash scripts/windows-icon.sh
#
# Needs ImageMagick's convert and icoutils' icotool (apt-get install imagemagick icoutils). The
# icon is committed, so that neither is needed to build; run this after changing the xpm.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

require_installed convert
require_installed icotool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pictures=()
for size in 16 32 48 256; do
    # Without the file's dates, so that the same xpm makes the same icon.
    convert resources/calculator.xpm -strip -define png:exclude-chunks=date,time \
        -filter point -resize "${size}x${size}" "PNG32:$work/$size.png" ||
        fail "convert could not scale the icon to $size pixels"
    pictures+=("$work/$size.png")
done
icotool --create --output=resources/windows/zirazez.ico "${pictures[@]:0:3}" \
    --raw="${pictures[3]}" || fail "icotool could not make the icon"
icotool --list resources/windows/zirazez.ico
