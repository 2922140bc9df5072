#!/usr/bin/env bash
# Sets up, builds and starts quorvant with every module found; the demo
# database is created on first start.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting quorvant on a virtual display (xvfb-run)."
  exec xvfb-run -a build/host/quorvant "$@"
fi
exec build/host/quorvant "$@"
