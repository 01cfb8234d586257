#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own with the accessibility bus started, so that Qt's
# accessibility bridge becomes active (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) as when a screen reader
# listens, though none does. Ends with the session, and exits with the command's status.
set -euo pipefail
if [ -z "${ZIRAZEZ_IN_ACCESSIBILITY_SESSION:-}" ]; then
    export ZIRAZEZ_IN_ACCESSIBILITY_SESSION=1
    exec dbus-run-session -- bash "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT
# The bus counts as started once it answers for its name on the session bus.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.05
done
status=0
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
exit "$status"
