#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvex Browser and starts it: ./run.sh [address ...]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
orvex_install_missing
orvex_build OFF
exec ./build/orvex "$@"
