#!/bin/sh
# Installs what the project needs and does not find. Does nothing, quickly, when all is there.
set -eu
cd "$(dirname "$0")/.."

if ! node -e 'const [a, b] = process.versions.node.split("."); process.exit(a > 20 || (a == 20 && b >= 19) ? 0 : 1)' 2>/dev/null; then
  echo "Node.js 20 (20.19 or later) is needed, with npm. Install it, then run this again." >&2
  exit 1
fi

missing=$(grep -v '^#' scripts/apt-packages.txt | while read -r package; do
  [ -z "$package" ] || [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || echo "$package"
done)
if [ -n "$missing" ]; then
  [ "$(id -u)" = 0 ] && sudo= || sudo=sudo
  $sudo apt-get update -qq
  # shellcheck disable=SC2086 # one word a package
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

if ! cmp -s package-lock.json node_modules/.installed-lock; then
  npm ci
  cp package-lock.json node_modules/.installed-lock
fi
