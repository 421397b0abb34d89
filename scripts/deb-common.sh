# The steps the Debian packages share, sourced by scripts/make-deb.sh and
# scripts/make-board-deb.sh (each run from the checkout's root, with set -euo
# pipefail). The same sources give the same bytes: every time is
# SOURCE_DATE_EPOCH (default: the last commit's), every file root's.

# The script's name, for its messages.
deb_script="${0##*/}"

# deb_start PACKAGE SOURCE-FOLDER: the version, the architecture, the time
# and the maintainer the package's texts carry, and an empty tree for it in
# $tree (under $work, removed on exit).
deb_start() {
  deb_package="$1"
  src="$2"
  upstream="$(sed -n 's/^project(Kravolt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
  [ -n "$upstream" ] || { echo "$deb_script: no version in CMakeLists.txt" >&2; exit 1; }
  version="$upstream-1"
  arch="$(dpkg --print-architecture)"
  epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 1577836800)}"
  maintainer="The Kravolt team <kravolt@users.invalid>"

  # dpkg-shlibdeps reads the package's tree where a Debian source tree has it.
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  tree="$work/debian/$deb_package"
  umask 022
  mkdir -p "$tree"

  # The dates the texts carry, in the forms each wants, all of the same moment.
  day="$(date -u -d "@$epoch" +%Y-%m-%d)"
  year="$(date -u -d "@$epoch" +%Y)"
  stamp="$(date -u -d "@$epoch" -R)"
}

# fill FILE...: the files with the package's version, dates and maintainer.
fill() {
  sed -e "s/@VERSION@/$version/g" -e "s/@DAY@/$day/g" -e "s/@DATE@/$stamp/g" -e "s/@YEAR@/$year/g" \
      -e "s/@MAINTAINER@/$maintainer/g" "$@"
}

# deb_libraries PROGRAM...: the libraries the programs (paths in the tree)
# link, at the versions their symbols need, as a Depends list in $depends
# (dpkg-shlibdeps knows the package's tree by its DEBIAN folder, made here).
deb_libraries() {
  mkdir -m 755 "$tree/DEBIAN"
  printf 'Source: kravolt\n\nPackage: %s\nArchitecture: any\n' "$deb_package" \
    >"$work/debian/control"
  local programs=() p
  for p in "$@"; do
    programs+=("debian/$deb_package/$p")
  done
  depends="$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" | sed -n 's/^shlibs:Depends=//p')"
  [ -n "$depends" ] || { echo "$deb_script: dpkg-shlibdeps found no libraries" >&2; exit 1; }
}

# deb_build OUT FOLDER...: the control file from $src/control with $depends, the
# sums of the files under the tree's top FOLDERs, every time the package's,
# and the package in OUT. Prints its path.
deb_build() {
  local out="$1" size deb
  shift
  # As dpkg-gencontrol counts it: a KiB or part of one per file, one per
  # folder; not what this file system happens to allocate.
  size="$(find "$tree" -mindepth 1 -path "$tree/DEBIAN" -prune -o \( -type f -printf 'f %s\n' -o -printf 'd\n' \) \
    | awk '{ kib += $1 == "f" ? int(($2 + 1023) / 1024) : 1 } END { print kib }')"

  fill "$src/control" | sed -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$size/" \
    -e "s/@DEPENDS@/$depends/" >"$tree/DEBIAN/control"
  (cd "$tree" && find "$@" -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
  chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
  find "$tree" -exec touch -h -d "@$epoch" {} +

  mkdir -p "$out"
  deb="$out/${deb_package}_${version}_${arch}.deb"
  rm -f "$deb"
  # One compressor thread: xz splits its stream differently with more.
  SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group -Zxz --threads-max=1 \
    --build "$tree" "$deb" >/dev/null
  echo "$deb"
}
