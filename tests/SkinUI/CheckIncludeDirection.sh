#!/bin/sh
# The framework's lower folders never reach up: no file in core/ or render/
# includes a header of window/ or control/, whether it names the header from
# the source root or relative to itself. Prints every such include and fails
# when there is one.
#
# Usage: CheckIncludeDirection.sh <the SkinUI folder>
set -u
skinui=${1:?usage: $0 <the SkinUI folder>}
for folder in core render; do
    [ -d "$skinui/$folder" ] || { echo "no folder $skinui/$folder" >&2; exit 2; }
done

upward=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(SkinUI/)?(window|control)/' \
    "$skinui/core" "$skinui/render")
if [ -n "$upward" ]; then
    echo "core/ and render/ must not include window/ or control/:"
    echo "$upward"
    exit 1
fi
echo "core/ and render/ include nothing of window/ or control/"
