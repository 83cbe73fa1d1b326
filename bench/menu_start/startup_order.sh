#!/usr/bin/env bash
# Lists the functions mrlgraph runs from exec to its drawn menu, in the form
# gold's --section-ordering-file reads, into mrlgraph/startup.order: the link
# lays them side by side at the front of the program's code, so that the
# start-up touches a few of its 64 kB blocks instead of nearly all of them.
# Run it again after the start-up changes much (a function missing from the
# list costs pages, never behaviour).
#
#   bench/menu_start/startup_order.sh BUILD_DIR...
#
# Each BUILD_DIR: a Release build with -DMRL_BENCHMARKS=ON (mrl_menu_start),
# built whole; give the GCC and the clang one (their inlining differs, the
# list holds the functions of both). Needs valgrind (callgrind) and python3.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 1 ] || { echo "usage: bench/menu_start/startup_order.sh BUILD_DIR..." >&2; exit 2; }
for tool in valgrind callgrind_control python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TERM=xterm-256color LANG=C.UTF-8
unset NO_COLOR MRL_GRAPHICS MRL_SNAPSHOT_DIR

# Two start-ups, each profile dumped at the menu (callgrind_control), before
# the program ends: from the build folder on its demo data, and installed as
# the package has it on the installed examples (the table's run).
profile() {
  "$1/bench/mrl_menu_start" --runs 1 --quiet-ms 3000 --at-menu "callgrind_control -d >/dev/null 2>&1" \
    -- mrlgraph valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$2" "$3" "$4" >/dev/null
}
n=0
for build in "$@"; do
  n=$((n + 1))
  prefix="$work/prefix$n"
  cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  cp "$build/bin/mrlgraph" "$prefix/lib/marklore/mrlgraph"  # with its symbols
  profile "$build" "$n-built" "$build/bin/mrlgraph" "$build/demo"
  profile "$build" "$n-installed" "$prefix/lib/marklore/mrlgraph" "$prefix/share/doc/marklore/examples"
done

python3 - mrlgraph/startup.order "$work"/*-built.* "$work"/*-installed.* <<'EOF'
import re, sys
ran = []
for profile in sys.argv[2:]:  # each with its own numbering of names
    names, objects, current = {}, {}, ''
    for line in open(profile):
        m = re.match(r'^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$', line.rstrip('\n'))
        if not m:
            continue
        kind, key, name = m.groups()
        table = objects if kind.endswith('ob') else names
        if name:
            table[key] = name
        if kind == 'ob':
            current = objects[key]
        elif kind == 'fn' and current.endswith('/mrlgraph'):
            ran.append(names[key].split("'")[0])
sections = []
for fn in dict.fromkeys(ran):
    if not fn.startswith('_Z') and fn != 'main':
        continue
    # A complete-object constructor or destructor is an alias of the base one's section.
    base = re.sub(r'(C1|D1|D0)([EI])', lambda m: ('C2' if m.group(1) == 'C1' else 'D2') + m.group(2), fn, count=1)
    for name in dict.fromkeys([fn, base]):
        if name.endswith('.cold'):
            sections.append('.text.unlikely.' + name[:-5])
        else:
            sections += ['.text.startup.' + name, '.text.' + name]
with open(sys.argv[1], 'w') as out:
    out.write('# mrlgraph from exec to its drawn menu: bench/menu_start/startup_order.sh\n')
    out.write('\n'.join(dict.fromkeys(sections)) + '\n')
    out.write('.text.startup.*\n.text.*\n')
EOF
echo "mrlgraph/startup.order: $(grep -c '^\.text\.' mrlgraph/startup.order) sections"
