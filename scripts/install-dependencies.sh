#!/usr/bin/env bash
# Installs what building and testing Korvid needs on Debian: the compiler and CMake, Debian's
# JUCE modules, the libraries JUCE links on Linux, GoogleTest, Google Benchmark, Xvfb and the X test
# extension's library (the editor tests press the pointer through it).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth libxtst6 fonts-dejavu-core
)

if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
else
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
fi
