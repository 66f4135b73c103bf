#!/usr/bin/env bash
# Installs what is missing, builds the questionnaire and the report program and starts the
# questionnaire in the current directory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKETA_TESTS=OFF > /dev/null
cmake --build "$here/build" -j"$(nproc)" --target anketa anketa-report
exec "$here/build/anketa" "$@"
