#!/bin/sh
# Stands in for the web browser in the test prefixes: Wine's winebrowser runs
# it with the address to open, and it only writes that address down.
log=${SETUP_BROWSER_LOG:-/tmp/setup-browser.log}
printf '%s\n' "$*" >> "$log"
