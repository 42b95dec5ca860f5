#!/usr/bin/env bash
# The browser test (tests/web): builds the web version, installs the test's npm packages from the lock file, and
# runs it against Debian's Chromium. Called by ./test; needs tools/deps.sh's "web" group.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
start=$(date +%s)
"$root/tools/web/build.sh"
cd "$root/tests/web"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
built=$(date +%s)
node --test --test-reporter=spec browser.test.mjs
echo "web: build $((built - start)) s, browser test $(( $(date +%s) - built )) s"
