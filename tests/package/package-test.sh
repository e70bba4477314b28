#!/usr/bin/env bash
# Packs the build with `cpack -G DEB`, unpacks the package into a clean folder with `dpkg -x` and checks
# it there: the declared dependencies, the contents, that nothing points back into the build tree, that
# each program's manual page lists the options its --help lists, and that the programs run from the
# unpacked tree with a bare environment (no LD_LIBRARY_PATH, no display, a private home), the host
# loading the unpacked libquarteio.so.
#   package-test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$(realpath "$2")
version=$3
programs=(quarteio-host quarteio-plantdb quarteio-scale-sim quarteio-printer quarteio-label-request)

work=$(mktemp -d "${TMPDIR:-/tmp}/quarteio-package.XXXXXX")
host_pid=
cleanup() {
  [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true
  [ -z "$host_pid" ] || wait "$host_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A bare environment: only what the programs are given here, nothing of the caller's session.
mkdir -p "$work/home" "$work/tmp" "$work/run"
chmod 700 "$work/run"
bare_environment=(PATH=/usr/bin:/bin HOME="$work/home" TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8)
bare() { env -i "${bare_environment[@]}" "$@"; }
# The window system is unreachable: a program that wanted a display would fail.
no_display() { bare QT_QPA_PLATFORM=xcb "$@"; }

echo "== cpack -G DEB"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
debs=("$work"/out/quarteio_"$version"_*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  cat "$work/cpack.log"
  echo "FAIL: expected one quarteio_${version}_*.deb in $work/out" >&2
  exit 1
fi
deb=${debs[0]}
root="$work/root"
dpkg -x "$deb" "$root"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"

echo "== control fields"
[ "$(dpkg-deb -f "$deb" Package)" = quarteio ] || fail "Package is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The SQL drivers are plugins (declared by hand); the rest comes from the binaries' own links.
for package in libqt6sql6-sqlite libqt6sql6-psql libqt6widgets6 libqt6sql6 libqt6serialport6 libqt6multimedia6 \
  libqt6printsupport6 'libzint[0-9.]+' libsqlite3-0 libcups2; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends does not name $package"
done

echo "== contents"
expect_file() { [ -f "$root/$1" ] || fail "the package lacks /$1"; }
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "the package lacks /usr/bin/$program"
  expect_file "usr/share/man/man1/$program.1.gz"
done
# The library folder is the configured one (lib, or lib/<triplet> for a /usr prefix).
mapfile -t libraries < <(find "$root/usr/lib" -name libquarteio.so)
[ "${#libraries[@]}" -eq 1 ] || fail "the package holds ${#libraries[@]} libquarteio.so, not one: ${libraries[*]}"
library=${libraries[0]:-$root/usr/lib/libquarteio.so}
expect_file usr/share/applications/quarteio-host.desktop
expect_file usr/share/icons/hicolor/scalable/apps/quarteio.svg
grep -qx 'Exec=quarteio-host --demo' "$root/usr/share/applications/quarteio-host.desktop" \
  || fail "the desktop entry does not start quarteio-host"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/quarteio-host.desktop" || fail "desktop entry invalid"
fi

echo "== binaries stand on their own"
for binary in "$root"/usr/bin/* "$library"; do
  if readelf -d "$binary" | grep -Eq 'R(UN)?PATH'; then
    fail "$(basename "$binary") keeps a library search path: $(readelf -d "$binary" | grep -E 'R(UN)?PATH')"
  fi
  missing=$(bare ldd "$binary" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$(basename "$binary") misses libraries: $missing"
done
if grep -rlF "$build" "$root" >/dev/null; then
  fail "files name the build tree: $(grep -rlF "$build" "$root" | tr '\n' ' ')"
fi

echo "== --version and --help without a display"
check_first_line() {
  local expected=$1
  shift
  local status=0
  local output
  output=$(no_display "$@" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "$* exited $status: $output"
  [ "$(head -n 1 <<<"$output")" = "$expected" ] || fail "$*: first line '$(head -n 1 <<<"$output")', expected '$expected'"
}
check_first_line "Quarteio $version" "$root/usr/bin/quarteio-host" --version
check_first_line "Usage: $root/usr/bin/quarteio-plantdb [options] address" "$root/usr/bin/quarteio-plantdb" --help
for program in quarteio-plantdb quarteio-scale-sim quarteio-printer quarteio-label-request; do
  check_first_line "$program $version" "$root/usr/bin/$program" --version
done

echo "== manual pages list the options of --help"
for program in "${programs[@]}"; do
  help_options=$(no_display "$root/usr/bin/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  # Every option is a tagged paragraph of the page; troff writes its hyphens as \-.
  page_options=$(zcat "$root/usr/share/man/man1/$program.1.gz" | sed 's/\\-/-/g' \
    | awk '/^\.TP/ { getline; print }' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  if [ "$help_options" != "$page_options" ]; then
    fail "$program: --help and the manual page differ: $(diff <(echo "$help_options") <(echo "$page_options") | grep '^[<>]' | tr '\n' ' ')"
  fi
done

echo "== the host loads the packaged library"
plant="$work/plant"
bare "$root/usr/bin/quarteio-plantdb" "sqlite:$plant" --demo >"$work/plantdb.out" 2>&1 \
  || fail "quarteio-plantdb --demo: $(cat "$work/plantdb.out")"
# The host opens the station's modal list screen after loading the library; it is ended once its
# library is mapped. Started by env itself, so that $! is the host's process.
env -i "${bare_environment[@]}" QT_QPA_PLATFORM=offscreen QUARTEIO_SETTINGS="$work/home/quarteio.ini" \
  "$root/usr/bin/quarteio-host" --db "sqlite:$plant" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
for _ in $(seq 600); do
  grep -q 'attached to' "$work/host.out" && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
if grep -q 'attached to' "$work/host.out"; then
  mapped=$(awk '/libquarteio\.so/ { print $6 }' "/proc/$host_pid/maps" | sort -u)
  [ "$mapped" = "$(realpath "$library")" ] \
    || fail "the host mapped '$mapped' instead of the packaged library"
else
  fail "the host did not attach: $(cat "$work/host.out" "$work/host.err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
