#!/usr/bin/env bash
# The Options dialog's desktop test on the sanitizer build with leak detection on: the
# dialogs, their thunks, the chooser's brushes and the rebuilt view font leave nothing
# allocated when the program ends.
exec bash "$(dirname "$0")/../options_dialog_test.sh" "$@"
