#!/usr/bin/env bash
# kvc-tool convert through the conversion library, run from the build as a
# user runs it: the library is found beside the program, with no
# KVC_LIBRARY_PATH set.
# Usage: kvc_tool_convert_test.sh <path to kvc-tool>
set -u
tool=$1
unset KVC_LIBRARY_PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/expect.sh"

check "to 950" 0 "簡體中文" "$tool" convert --to 950 "简体中文"
check "to 936" 0 "简体中文" "$tool" convert --to 936 "簡體中文"
check "unknown code page" 105 "" "$tool" convert --to 437 "简体中文"

# A copy of the program in a folder of its own has no library beside it...
cp "$tool" "$work/kvc-tool"
err=$("$work/kvc-tool" convert --to 950 "简体中文" 2>&1 >/dev/null)
expect "library missing" 1 "kvc-tool convert: Load Library Kvlanguage.dll Error!" $? "$err"
# ...and finds it through the library path.
KVC_LIBRARY_PATH=$(dirname "$tool") check "library on the path" 0 "簡體中文" \
    "$work/kvc-tool" convert --to 950 "简体中文"

finish
