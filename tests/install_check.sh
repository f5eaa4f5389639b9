#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The installed tree and the Debian package.
#
#   install_check.sh tree    BUILD_DIR APP_ID WITH_QT
#   install_check.sh package BUILD_DIR APP_ID WITH_QT
#   install_check.sh lintian BUILD_DIR APP_ID WITH_QT
#
# tree: installs into a temporary DESTDIR with prefix /usr, checks every file
# is where the desktop looks for it under the one application id, runs the
# validators (desktop-file-validate, appstreamcli, groff on the man pages,
# update-mime-database on the scenario file type; any output of theirs is a
# failure) and the installed gazety-cli.
# package: builds the .deb with CPack into a temporary folder, lists its
# contents, checks its control fields (dependencies from shlibdeps naming
# the Qt 6 libraries, and Qt's translations) and that it carries no
# maintainer scripts, and runs the packaged gazety-cli.
# lintian: builds the package the same way and runs `lintian --pedantic` on
# it: no error and no warning (other tags are shown); exit 77 (skipped) where
# lintian is not installed.
set -u
mode="$1" build="$2" app_id="$3" with_qt="$4"
source "$(dirname "$0")/cli_script_helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files of the installed tree, relative to the prefix /usr.
expected_files="bin/gazety-cli
share/doc/gazety/changelog.gz
share/doc/gazety/copyright
share/man/man1/gazety-cli.1.gz"
if [ "$with_qt" == ON ]; then
  expected_files="$expected_files
bin/gazety
share/applications/$app_id.desktop
share/icons/hicolor/scalable/apps/$app_id.svg
share/icons/hicolor/scalable/mimetypes/application-x-gazety-scenario.svg
share/man/man1/gazety.1.gz
share/metainfo/$app_id.metainfo.xml
share/mime/packages/$app_id.xml"
fi
expected_files=$(sort <<<"$expected_files")

check_tree() {  # root: the folder that holds usr/
  local usr="$1/usr"
  check "installed files" "$expected_files" "$(cd "$usr" && find . -type f | sed 's|^\./||' | sort)"
  check "programs executable" "" "$(for f in "$usr"/bin/*; do [ -x "$f" ] || echo "$f"; done)"
  check "installed gazety-cli on the defaults" "$DEFAULTS_STATE|0" \
    "$("$usr/bin/gazety-cli" --separator=, 2>&1)|$?"
  for page in "$usr"/share/man/man1/*.1.gz; do
    check "groff $(basename "$page")" "|0" "$(zcat "$page" | groff -ww -man -Tutf8 -z 2>&1)|$?"
  done
  # The pages tell of the day by day, the safer plan, the documents and the
  # journal.
  man_text() { zcat "$usr/share/man/man1/$1.1.gz" | groff -man -Tutf8 -P-cbou 2>/dev/null | tr -s ' \n' '  '; }
  # gazety(1) comes with the window: a build without Qt installs the CLI's
  # page alone.
  local pages=gazety-cli
  [ "$with_qt" == ON ] && pages="gazety gazety-cli"
  for page in $pages; do
    check "$page(1) mentions the day by day and the safer plan" "yes|yes" \
      "$(man_text "$page" | grep -qi 'day by day' && echo yes)|$(man_text "$page" | grep -qi 'safer plan' && echo yes)"
    check "$page(1) names the separator on a scenario's first line" "yes" \
      "$(man_text "$page" | grep -q 'decimal separator' && echo yes)"
  done
  if [ "$with_qt" == ON ]; then
    check "gazety(1) tells of the documents and the order sheet" "yes|yes|yes" \
      "$(man_text gazety | grep -q 'SCENARIO DOCUMENTS' && echo yes)|$(man_text gazety | grep -q 'amount to pay' && echo yes)|$(man_text gazety | grep -q "seller's section" && echo yes)"
    check "gazety(1) tells of the sales journal window" "yes|yes" \
      "$(man_text gazety | grep -q 'SALES JOURNAL' && echo yes)|$(man_text gazety | grep -q 'Ctrl+J' && echo yes)"
  fi
  check "copyright file is machine-readable" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -1 "$usr/share/doc/gazety/copyright")"
  [ "$with_qt" == ON ] || return 0
  local desktop="$usr/share/applications/$app_id.desktop"
  local metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
  check "desktop-file-validate" "|0" "$(desktop-file-validate "$desktop" 2>&1)|$?"
  check "appstreamcli validate" "✔ Validation was successful.|0" \
    "$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)|$?"
  # One id everywhere: the desktop entry's icon, the metainfo's id and
  # launchable, and the program the entry starts.
  check "desktop icon" "Icon=$app_id" "$(grep '^Icon=' "$desktop")"
  check "desktop program" "Exec=gazety %f" "$(grep '^Exec=' "$desktop")"
  check "desktop file type" "MimeType=application/x-gazety-scenario;" "$(grep '^MimeType=' "$desktop")"
  # The file type: its glob, and magic that is the first line every written
  # scenario starts with.
  mkdir -p "$work/mime/packages"
  cp "$usr/share/mime/packages/$app_id.xml" /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
  check "update-mime-database" "|0" "$(XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>&1)|$?"
  check "file type by extension" "50:application/x-gazety-scenario:*.gazety" \
    "$(grep 'gazety' "$work/mime/globs2")"
  # (the line goes on to name the decimal separator; the magic is its start)
  local first
  first=$("$usr/bin/gazety-cli" --print-fields | head -1)
  check "file type by first line" "yes|yes" \
    "$(grep -aq "# gazety scenario" "$work/mime/magic" && echo yes)|$([[ "$first" == "# gazety scenario"* ]] && echo yes)"
  check "metainfo id" "<id>$app_id</id>" "$(grep -o '<id>[^<]*</id>' "$metainfo")"
  check "metainfo launchable" "$app_id.desktop" \
    "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
  check "icon is SVG" "SVG Scalable Vector Graphics image" \
    "$(file -b "$usr/share/icons/hicolor/scalable/apps/$app_id.svg")"
}

case "$mode" in
  tree)
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
      || { cat "$work/install.log"; exit 1; }
    check_tree "$work/root"
    ;;
  lintian)
    if ! command -v lintian >/dev/null; then
      echo "SKIPPED: lintian is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/out/gazety_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || { cat "$work/cpack.log"; echo "no package built"; exit 1; }
    lintian --pedantic -I "$deb" 2>&1 | grep -v 'running with root privileges'
    check "lintian --pedantic: no error or warning" "" \
      "$(lintian --pedantic "$deb" 2>&1 | grep -E '^[EW]: ')"
    ;;
  package)
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log"; exit 1; }
    deb=$(ls "$work"/out/gazety_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || { cat "$work/cpack.log"; echo "no package built"; exit 1; }
    echo "== $(basename "$deb")"
    dpkg-deb --contents "$deb"
    dpkg-deb --field "$deb"
    check "package files" "$(sed 's|^|usr/|' <<<"$expected_files")" \
      "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)"
    check "package name" "gazety" "$(dpkg-deb --field "$deb" Package)"
    for field in Maintainer Description Section Version; do
      check "package $field given" "yes" "$([ -n "$(dpkg-deb --field "$deb" "$field")" ] && echo yes)"
    done
    depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort)
    needed="libc6"
    [ "$with_qt" == ON ] && needed="$needed libqt6core6 libqt6gui6 libqt6svg6 libqt6widgets6 libqt6printsupport6
qt6-translations-l10n"
    for lib in $needed; do
      check "depends on $lib" "$lib" "$(grep -x "$lib" <<<"$depends")"
    done
    # Removing the package must leave nothing behind: no maintainer scripts
    # and no configuration files.
    mkdir "$work/control"
    dpkg-deb --control "$deb" "$work/control"
    check "control members" "control
md5sums" "$(ls "$work/control" | sort)"
    mkdir "$work/root"
    dpkg-deb --extract "$deb" "$work/root"
    check "packaged gazety-cli on the defaults" "$DEFAULTS_STATE|0" \
      "$("$work/root/usr/bin/gazety-cli" --separator=, 2>&1)|$?"

    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac

finish "install $mode"
