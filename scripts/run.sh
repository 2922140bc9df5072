#!/usr/bin/env bash
# Sets up, builds what the host needs (the host, the three modules and tabulon;
# no tests) in build-run and starts quorvant with every module found; the demo
# database is created on first start.
#   --check-build  only configures build-run and checks that those targets
#                  exist, without compiling or starting anything (for CI)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-run -G Ninja -DQUORVANT_TESTS=OFF
targets=(quorvant qrvt_exp RenewBase Instrument tabulon)
if [ "${1:-}" = "--check-build" ]; then
  ninja -C build-run -t query "${targets[@]}" >/dev/null
  echo "build-run: configured with tests off; targets ${targets[*]} found."
  exit 0
fi
cmake --build build-run -j "$(nproc)" --target "${targets[@]}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting quorvant on a virtual display (xvfb-run)."
  exec xvfb-run -a build-run/host/quorvant "$@"
fi
exec build-run/host/quorvant "$@"
