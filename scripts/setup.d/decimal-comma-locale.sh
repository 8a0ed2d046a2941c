# shellcheck shell=bash disable=SC2154 # sourced by setup.sh, which sets sudo_cmd
# A locale whose decimal separator is a comma (German), so the tests can show that the
# stylesheet's numbers never follow the user's locale. Sourced by setup.sh; idempotent.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "setup: generating locale de_DE.UTF-8"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
fi
