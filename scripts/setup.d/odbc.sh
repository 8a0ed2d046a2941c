# shellcheck shell=bash disable=SC2154 # sourced by setup.sh, which sets sudo_cmd
# Registers the mdbtools ODBC driver under the name the Access connection strings use.
# Sourced by scripts/setup.sh; does nothing when the entry exists.
kalo_odbc_driver='Microsoft Access Driver (*.mdb)'
if ! odbcinst -q -d -n "$kalo_odbc_driver" >/dev/null 2>&1; then
  echo "setup: registering the ODBC driver '$kalo_odbc_driver'"
  kalo_odbc_template=$(mktemp)
  cat >"$kalo_odbc_template" <<INI
[$kalo_odbc_driver]
Description=MDB Tools ODBC driver
Driver=libmdbodbc.so
Setup=libmdbodbc.so
FileUsage=1
INI
  "${sudo_cmd[@]}" odbcinst -i -d -f "$kalo_odbc_template"
  rm -f "$kalo_odbc_template"
fi
unset kalo_odbc_driver kalo_odbc_template
