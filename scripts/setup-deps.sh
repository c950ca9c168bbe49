#!/bin/sh
# Installs the Debian packages the build and the tests need, and only those
# that are missing. On a ready machine it installs nothing and returns at once.
#   --fuzz   also clang with its sanitizer and libFuzzer runtimes, for the
#            fuzz build; only then, so that `make run` stays light.
set -eu

case "${1:-}" in
    "") FUZZ=no ;;
    --fuzz) FUZZ=yes ;;
    *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
esac

PACKAGES="
cmake
make
g++
pkg-config
qt6-base-dev
libgl-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
fonts-liberation
locales
fonts-dejavu-core
qt6-translations-l10n
libcanberra-dev
poppler-utils
xvfb
xauth
"
if [ "$FUZZ" = yes ]; then
    PACKAGES="$PACKAGES clang libclang-rt-dev"
fi

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: missing packages:$missing" >&2
    echo "setup: not root and no sudo; install them with apt-get as root, then run make again." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update; then
    echo "setup: apt-get update failed; check the network and the package sources." >&2
    exit 1
fi
# shellcheck disable=SC2086
if ! $SUDO apt-get install -y --no-install-recommends $missing; then
    echo "setup: apt-get could not install:$missing" >&2
    exit 1
fi
