#!/usr/bin/env bash
# shellcheck disable=SC2034,SC2054 # the set_PROJECT arrays are read by name; commas are in values
# Compares what two builds of kalo-host and the module write, byte for byte: every kind of
# `kalo-host output`, `record export`, the published site and the preview, for projects that
# cover the data sources and every setting. Used to show that a change of the code's layout
# changed no output: build the old tree, then
#   scripts/compare-outputs.sh OLD_BUILD/bin NEW_BUILD/bin
# Each bin folder holds kalo-host with KaloCalendar.umvx (and uxtheme.so) beside it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_BIN NEW_BIN" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both builds see the same empty per-user settings and the same display-less platform.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
unset KALO_MODULE

csv="$work/events.csv"
printf 'Launch;2024-03-05;09:00;2024-03-06;17:00;#112233;https://example.com/a\r\nQuiet day;2024-03-09\r\n' >"$csv"
events="$work/events.txt"
printf '%s\n' "Trip|2024-05-01||2024-05-04||#aa0000" "Call|2024-05-02|08:15:00|||#00aa00|https://example.org/" \
  "Quote's \"test\"|2024-05-03|||" "Ünïcödé ✓|2024-05-05||||#123456" >"$events"

# Each project: a new calendar, then the settings `kalo-host set` makes on it (read below by the
# name set_PROJECT; a comma inside a setting is part of its value).
names=(default internal everything csv-local access csv-online mysql json)
set_default=()
set_internal=("m_arrEvents=@$events")
set_everything=(m_nFontSize=18 m_strFontFamily=Georgia m_strLanguage=de m_clrBorder=#102030 m_nHeaderFontStyle=3
  m_nHeaderFontSize=30 m_nBorderWidth=4 m_nBorderRadius=9 m_bShadows=0 m_nDisplayMode=0 m_bEventListToggler=0
  m_bSidebarToggler=0 m_bEventDisplayDefault=0 m_bSidebarDisplayDefault=0 m_bTodayHighlight=1 m_nWeekStart=1
  m_clrBackground=#010203 m_clrAccent=#040506 m_clrAccentText=#070809 m_clrAccentHover=#0A0B0C
  m_clrEvents=#0D0E0F m_clrDayHover=#101112 m_clrDayBorder=#131415 m_clrDayEventText=#161718
  m_clrTodayText=#191A1B m_clrTodayBackground=#1C1D1E m_clrText=#1F2021 "m_strSeparator=|"
  "m_mapBreakpoints[768]=12" "m_mapBreakpoints[480]=10" m_rect=5,6,705,506 "m_arrEvents=@$events")
set_csv_local=(m_nDataSource=0 "m_strFileName=$csv" "m_strSeparator=;")
set_access=(m_nDataSource=3 "m_strFileName=$root/tests/data/access/events.mdb" m_strTable=Events)
set_csv_online=(m_nDataSource=1 m_strURL=https://example.com/events.csv m_strSeparator=,)
set_mysql=(m_nDataSource=2 m_strMySQLServer=db.example.com m_strMySQLDatabase=cal m_strMySQLUsername=u
  "m_strMySQLPassword=p'w" m_strMySQLTable=events "m_strMySQLFilter=WHERE 1")
set_json=(m_nDataSource=4 m_strURL=https://example.com/events.json)
kinds=(html header css script resources fonts breakpoint-css)
folders=(--publish-folder "js|scripts" --publish-folder "css|styles/site")

run() { # run BIN OUTDIR: every output of every project into OUTDIR
  local bin=$1 out=$2
  mkdir -p "$out"
  for name in "${names[@]}"; do
    local -n settings="set_${name//-/_}"
    local project="$out/$name.kalo"
    "$bin/kalo-host" new "$project" >/dev/null
    if [ ${#settings[@]} -gt 0 ]; then
      "$bin/kalo-host" set "$project" "${settings[@]}" >/dev/null
    fi
    for kind in "${kinds[@]}"; do
      "$bin/kalo-host" output "$project" "$kind" "${folders[@]}" --breakpoint 768 >"$out/$name.$kind" 2>&1 || true
    done
    "$bin/kalo-host" record export "$project" "$out/$name.record" >/dev/null
    "$bin/kalo-host" publish "$project" "$out/$name.site" "${folders[@]}" >/dev/null 2>&1 || true
    "$bin/kalo-host" preview "$project" "$out/$name.png" --size 320x120 >/dev/null
    "$bin/kalo-host" show "$project" >"$out/$name.show"
    # The project file names where it was written; compare it without that.
    rm -f "$project"
  done
  "$bin/kalo-host" info >"$out/info"
}

run "$old" "$work/old"
run "$new" "$work/new"
# A publish keeps its own record beside the site (inodes and times), which is no output.
if diff -r -x "*.kalo-publish" "$work/old" "$work/new"; then
  echo "compare-outputs: $(find "$work/new" -type f | wc -l) files identical"
else
  echo "compare-outputs: the outputs differ" >&2
  exit 1
fi
