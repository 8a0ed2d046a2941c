#!/usr/bin/env bash
# Sets everything up, builds, and publishes a new calendar with its defaults and sample events
# as a web page in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/setup.sh

host=build/bin/kalo-host
# The project stays outside the published folder, so it is never served with the page.
"$host" new build/demo.kalo --force >/dev/null
"$host" publish build/demo.kalo build/demo >/dev/null

cat <<MSG

The demo calendar is published in $root/build/demo/.
View it: open $root/build/demo/index.html in a browser,
or serve the folder and open http://127.0.0.1:8000/ :
  php -S 127.0.0.1:8000 -t build/demo
  python3 -m http.server -d build/demo 8000
Change it: build/bin/kalo-host set build/demo.kalo m_clrAccent=#2E7D32, then publish again:
  build/bin/kalo-host publish build/demo.kalo build/demo
MSG
