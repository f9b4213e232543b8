#!/bin/sh
# Runs a test as a screen reader finds the desktop: on a private session bus (PrivateSession.sh),
# the accessibility bus that at-spi-bus-launcher starts, switched on as a screen reader switches it on.
# Usage: ReaderSession.sh AT_SPI_BUS_LAUNCHER TEST [ARGUMENTS...]
if [ -z "$BRINDLET_READER_BUS" ]; then
    BRINDLET_READER_BUS=1 exec sh "$(dirname "$0")/../../../e2e/PrivateSession.sh" sh "$0" "$@"
fi
launcher=$1
shift
# Without the display it leaves no address on the X server that other tests there would find.
env -u DISPLAY "$launcher" --launch-immediately &
bus=$!
status=1
if ! gdbus wait --session --timeout 30 org.a11y.Bus; then
    echo "at-spi-bus-launcher did not take its name on the session bus" >&2
elif ! gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null; then
    echo "the accessibility bus could not be switched on" >&2
else
    "$@"
    status=$?
fi
kill "$bus"
wait "$bus"
exit $status
