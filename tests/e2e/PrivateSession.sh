#!/bin/sh
# Runs a test on a private session bus whose activated services (Evolution Data Server among
# them) keep their files in a folder of their own, never in the user's, removed afterwards.
dir=$(mktemp -d) || exit 1
XDG_DATA_HOME="$dir/data"
XDG_CONFIG_HOME="$dir/config"
XDG_CACHE_HOME="$dir/cache"
GSETTINGS_BACKEND=memory
export XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME GSETTINGS_BACKEND
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
dbus-run-session -- "$@"
status=$?
rm -rf "$dir"
exit $status
