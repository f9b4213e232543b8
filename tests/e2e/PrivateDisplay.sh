#!/bin/sh
# Runs a command on an X server of its own (Xvfb, 1920x1080 at 24 bits), so that tests that move the
# pointer, the focus and the windows of their screen run beside others. The server takes a free
# display number, or the first free one of BRINDLET_TEST_DISPLAYS=FIRST-LAST when that is set, and
# says which once it accepts clients. Only the server started here is ended here.
#
#     PrivateDisplay.sh XVFB COMMAND...
xvfb=$1
shift
dir=$(mktemp -d) || exit 1
server=
end() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap 'end; exit 143' TERM
trap 'end; exit 130' INT HUP

# A cookie for any display number, shared by the server and its clients alone.
{ printf '\377\377\0\0\0\0\0\022MIT-MAGIC-COOKIE-1\0\020'; head -c 16 /dev/urandom; } >"$dir/auth" || exit 1
mkfifo "$dir/ready" || exit 1

# Starts the server on the display given (none: one it finds free); sets `display` once it accepts
# clients, empty when it could not start.
serve() {
    "$xvfb" $1 -displayfd 3 -auth "$dir/auth" -nolisten tcp -screen 0 1920x1080x24 \
        3>"$dir/ready" 2>>"$dir/log" &
    server=$!
    read -r display <"$dir/ready"
    if [ -z "$display" ]; then
        wait "$server"
        server=
    fi
}

display=
if [ -n "$BRINDLET_TEST_DISPLAYS" ]; then
    number=${BRINDLET_TEST_DISPLAYS%-*}
    while [ -z "$display" ] && [ "$number" -le "${BRINDLET_TEST_DISPLAYS#*-}" ]; do
        serve ":$number"
        number=$((number + 1))
    done
else
    serve ""
fi
if [ -z "$display" ]; then
    echo "PrivateDisplay.sh: no X server started" >&2
    cat "$dir/log" >&2
    end
    exit 1
fi

DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@"
status=$?
end
exit $status
