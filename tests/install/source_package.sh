#!/usr/bin/env bash
# Makes the source tarball as a distribution takes it, checks that it is one tarball of the
# tree that git tracks in one folder named after the version, then builds the Debian package
# from it in a scratch folder the way the README says (the "deb" preset, two jobs: only what
# the package holds is built) and leaves the package in OUT for the package tests.
# Arguments: BUILD_DIR SOURCE_DIR VERSION OUT
set -euo pipefail
build=$1 source=$2 version=$3 out=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
work=$out/work
mkdir -p "$work"

cpack --config "$build/CPackSourceConfig.cmake" -B "$work/dist" > "$work/cpack-source.log" 2>&1 \
  || fail "cpack (source): $(tail -5 "$work/cpack-source.log")"
made=$(cd "$work/dist" && find . -maxdepth 1 -type f -name '*.tar*' -printf '%f\n')
[ "$made" = "brimvault-$version.tar.gz" ] || fail "the source package is not the one tarball brimvault-$version.tar.gz: $(xargs <<< "$made")"
tarball=$work/dist/$made

tar -tzf "$tarball" > "$work/entries"
outside=$(grep -v "^brimvault-$version/" "$work/entries" || true)
[ -z "$outside" ] || fail "entries outside brimvault-$version/: $(head -3 <<< "$outside")"
# The tree as git has it: its files, and those it would add (not ignored); nothing else.
if git -C "$source" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git -C "$source" ls-files --cached --others --exclude-standard | sort > "$work/tracked"
  grep -v '/$' "$work/entries" | sed "s|^brimvault-$version/||" | sort > "$work/packed"
  diff "$work/tracked" "$work/packed" > "$work/difference" ||
    fail "the tarball's files are not git's (< only git's, > only the tarball's): $(head -5 "$work/difference")"
fi

tar -xzf "$tarball" -C "$work"
tree=$work/brimvault-$version
(cd "$tree" && cmake --preset deb > "$work/configure.log" 2>&1) || fail "configure from the tarball: $(tail -5 "$work/configure.log")"
(cd "$tree" && cmake --build --preset deb -j 2 > "$work/build.log" 2>&1) || fail "build from the tarball: $(tail -5 "$work/build.log")"
(cd "$tree/build/deb" && cpack -G DEB -B "$out" > "$work/cpack.log" 2>&1) \
  || fail "cpack (deb): $(tail -5 "$work/cpack.log")"
ls "$out"/brimvault_*.deb > /dev/null 2>&1 || fail "no package in $out"
rm -rf "$work/brimvault-$version"
echo "source package $made: $(grep -vc '/$' "$work/entries") files, $(stat -c %s "$tarball") bytes; built and packaged"
