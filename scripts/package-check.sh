#!/usr/bin/env bash
# The Debian package as a packager and a user meet it, on fresh Debian 12
# roots made by mmdebstrap (the apt variant, as scripts/fresh-root.sh makes
# it, from a weekly tarball; scripts/debian-root.sh) with /proc and
# pseudo-terminals of their own mounted:
#
#   1. a build root that holds only the Build-Depends: first the README's
#      teacher's set-up (scripts/install-deps.sh --build-only, a Release build
#      without the tests) in a clone of HEAD, then apt-get build-dep of
#      debian/control (debhelper) and `dpkg-buildpackage -us -uc -b` in a
#      clean clone;
#   2. `lintian --pedantic` on the result: no E: and no W: line;
#   3. the quick package `cpack -G DEB` of the same build tree holds the same
#      files as the Debian one;
#   4. an install root (the base system and man-db): `apt-get install
#      ./marklore_*.deb` installs it with its dependencies, every program
#      runs from PATH, `man` shows every page, the README's examples recipe
#      works, and `apt-get purge` (with the dependencies it brought) leaves
#      the root's files as they were.
#
#   scripts/package-check.sh [--out DIR]
#
# Run as root. --out DIR keeps the .deb, the lintian report and the build log
# there. The roots are removed at the end. Exits non-zero on any failure.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/debian-root.sh"
root_label="package check"
root_kind=package-root
root_environment=(LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
root_script_arguments --out out "$@"
need_tools lintian
step() { printf '\npackage check: %s (%s)\n' "$1" "$(date -u +%T)"; }
started=$SECONDS
weekly_tarball "${MRL_PACKAGE_ROOT_CACHE:-/var/cache/marklore-package-root}"

# The root's files, for comparing before and after: what apt, dpkg, adduser
# and man-db keep of their own runs (logs, package lists, back-up copies of
# their state and of /etc/passwd and its kin, the statoverride list, locks in
# /run, the manual page index) is left out; the dependencies' system users
# (dbus's messagebus) leave such traces.
file_list() {
  (cd "$1" && find . -xdev ! -path './proc/*' ! -path './dev/*' ! -path './run/*' ! -path './tmp/*' \
    ! -path './var/log/*' ! -path './var/cache/apt/*' ! -path './var/lib/apt/lists/*' \
    ! -path './var/cache/man/*' ! -path './var/cache/debconf/*-old' ! -path './var/lib/dpkg/*-old' \
    ! -path './var/lib/dpkg/statoverride' ! -path './etc/*-' -printf '%M %p %l\n' | LC_ALL=C sort)
}

step "build root: the README's teacher's set-up"
new_root build_root
mount_system "$build_root"
# The README's line, but for starting mrlgraph on the terminal at its end.
setup=$(sed -n 's/^    \(scripts\/install-deps.sh --build-only && .*\) && build\/bin\/mrlgraph build\/demo$/\1/p' "$repo/README.md")
if [ -z "$setup" ]; then
  echo "package check: the README has no teacher's set-up line ending in build/bin/mrlgraph build/demo" >&2
  exit 1
fi
echo "$setup"
git clone --quiet --no-local "$repo" "$build_root/root/marklore"
setup_started=$SECONDS
if ! in_root "$build_root" sh -c "cd /root/marklore && $setup" >"$build_root/root/setup.log" 2>&1; then
  tail -n 60 "$build_root/root/setup.log"
  echo "package check: the teacher's set-up failed" >&2
  exit 1
fi
setup_seconds=$((SECONDS - setup_started))
in_root "$build_root" sh -c 'cd /root/marklore && build/bin/mrlgraph --version &&
  build/bin/mrlreport current --data build/demo --format csv >/dev/null'

step "build root: the Build-Depends of debian/control"
git clone --quiet --no-local "$repo" "$build_root/build/marklore"
in_root "$build_root" apt-get "${apt_options[@]}" build-dep -y -qq /build/marklore >/dev/null
build_started=$SECONDS
step "dpkg-buildpackage -us -uc -b"
log=$build_root/build/build.log
if ! in_root "$build_root" sh -c "cd /build/marklore && DEB_BUILD_OPTIONS=parallel=$(nproc) \
     dpkg-buildpackage -us -uc -b" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "package check: dpkg-buildpackage failed" >&2
  exit 1
fi
build_seconds=$((SECONDS - build_started))
debs=("$build_root"/build/marklore_*.deb)
deb=${debs[0]}
[ -n "$out" ] && cp "$log" "$build_root"/build/*.deb "$build_root"/build/*.changes "$out/"

step "lintian --pedantic"
report=$(lintian --pedantic --display-info "$build_root"/build/marklore_*.changes 2>&1 || true)
printf '%s\n' "$report"
[ -n "$out" ] && printf '%s\n' "$report" >"$out/lintian.txt"
if printf '%s\n' "$report" | grep -q '^[EW]: '; then
  echo "package check: lintian reports errors or warnings" >&2
  exit 1
fi

step "cpack -G DEB of the same build: the same files"
# (CPack reads the ELF files' dependencies with `file`, after the build.)
in_root "$build_root" apt-get "${apt_options[@]}" install -y -qq file >/dev/null
in_root "$build_root" sh -c 'cd /build/marklore/obj-* && cpack -G DEB' >/dev/null
# Each file's mode, path and link target.
listing() { dpkg-deb --fsys-tarfile "$1" | tar -t -v | awk '$6 != "./" { $2 = $3 = $4 = $5 = ""; print }' | LC_ALL=C sort; }
cpack_debs=("$build_root"/build/marklore/obj-*/marklore_*.deb)
if ! diff <(listing "$deb") <(listing "${cpack_debs[0]}"); then
  echo "package check: the CPack package's files differ from the Debian package's (< Debian, > CPack)" >&2
  exit 1
fi

step "install root: apt-get install ./$(basename "$deb")"
new_root install_root
mount_system "$install_root"
in_root "$install_root" apt-get "${apt_options[@]}" update -qq
in_root "$install_root" apt-get "${apt_options[@]}" install -y -qq man-db >/dev/null
before=$(file_list "$install_root")
cp "$deb" "$install_root/tmp/"
in_root "$install_root" apt-get "${apt_options[@]}" install -y -qq "/tmp/$(basename "$deb")" >/dev/null
for program in mrlgraph mrlreport mrlimport mrl_printview; do
  version=$(in_root "$install_root" "$program" --version)
  echo "$program --version: $version"
  pageText=$(in_root "$install_root" env MANPAGER=cat MANWIDTH=80 man "$program" 2>&1)
  if ! grep -q '^NAME' <<<"$pageText"; then
    printf '%s\n' "$pageText" >&2
    echo "package check: man $program shows no page" >&2
    exit 1
  fi
  echo "man $program: $(wc -l <<<"$pageText") lines"
done
# The README's examples recipe: the demo data copied to a folder of one's own.
in_root "$install_root" sh -c 'cp -r /usr/share/doc/marklore/examples /tmp/grades &&
  mrlreport check /tmp/grades >/dev/null && mrlreport current --data /tmp/grades --format csv >/dev/null'
echo "the examples copied and charted: mrlreport current --data /tmp/grades"

step "apt-get purge"
in_root "$install_root" apt-get "${apt_options[@]}" purge -y -qq --autoremove marklore >/dev/null
rm -f "$install_root/tmp/$(basename "$deb")"
if ! diff <(printf '%s\n' "$before") <(file_list "$install_root"); then
  echo "package check: the purge left the root changed (< before install, > after purge)" >&2
  exit 1
fi
echo "after the purge the root's files are those before the installation"

step "passed: teacher's set-up ${setup_seconds}s, package build ${build_seconds}s, in all $((SECONDS - started))s on $(nproc) cores"
