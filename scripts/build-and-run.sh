#!/usr/bin/env bash
# Installs the packages, builds Korvid in Release, installs Korvid.vst3 where Linux hosts look
# for it (~/.vst3) and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-dependencies.sh

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKORVID_BUILD_TESTS=OFF
cmake --build build-release --parallel "$(nproc)"

artefacts=build-release/Korvid_artefacts/Release
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Korvid.vst3"
cp -R "$artefacts/VST3/Korvid.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Korvid.vst3"

exec "$artefacts/Standalone/Korvid"
