#!/bin/sh
# debian_source.sh PACKAGE VERSION DIR: fetches the Debian 12 source package PACKAGE at VERSION
# and unpacks it into DIR, Debian's patches applied. Where the archive no longer holds VERSION (a
# security or point release has replaced the one installed here), the archive's newest is taken,
# which is what a fresh install runs. apt checks each file against the archive's signed index of
# sources, as `apt-get source` does, and dpkg-source checks them against the .dsc. The .dsc's own
# signature is not required: updates are signed by keys whose SHA-1 bindings gpgv now rejects,
# and the signed index already vouches for every file. apt runs on a source list and a state of
# its own beside DIR, so the system's apt setup is neither needed nor changed, and it needs no
# root.
set -eu
package=$1
version=$2
dir=$3
apt=$dir.apt
rm -rf "$dir" "$apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/files"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
for suite in "debian bookworm" "debian bookworm-updates" "debian-security bookworm-security"; do
    set -- $suite
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/$1 $2 main"
done >"$apt/sources.list"
set -- -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root
apt-get "$@" -q update
cd "$apt/files"
if ! apt-get "$@" -q source --download-only "$package=$version" 2>/dev/null; then
    echo "$package $version is no longer in the archive: taking its newest"
    apt-get "$@" -q source --download-only "$package"
fi
dpkg-source --require-strong-checksums --no-copy -x ./*.dsc "$dir"
