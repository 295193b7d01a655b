# Sourced by the harness's checks of the README's commands: a work folder of
# their own, removed at the end; a folder for stand-ins ($stubs, to be put
# first on the PATH), each written by `stub NAME SCRIPT`; the package tools'
# stand-ins, which find everything installed and install nothing; and the
# third-party libraries other than GoogleTest, as if built.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/bin
mkdir -p "$stubs" "$work/tp/install/lib"
touch "$work/tp/install/lib/libjpeg.a" "$work/tp/install/lib/libxlsxwriter.a"
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$stubs/$1"; chmod +x "$stubs/$1"; }
stub dpkg-query 'echo "install ok installed"'
stub apt-cache 'echo "Package: $2"'
stub apt-get 'echo "apt-get must not run here" >&2; exit 1'
stub sudo 'echo "sudo must not run here" >&2; exit 1'
