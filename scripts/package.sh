#!/usr/bin/env bash
# Builds the Debian package of Zirazez from the release build and prints the path of the .deb.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/.."

setup_and_build
# An old package of another version must not be taken for this one.
rm -rf build/default/packages
# The folders that cpack's install makes take their permissions from the umask: a package's
# are 755 whatever the user's umask (002 for a user of Debian 13, whose group is their own).
(cd build/default && umask 022 && cpack >/dev/null)
debs=(build/default/packages/*.deb)
[ -f "${debs[0]}" ] || { echo "package: cpack made no .deb" >&2; exit 1; }
realpath "${debs[0]}"
