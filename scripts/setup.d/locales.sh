# shellcheck shell=bash disable=SC2154 # sourced by setup.sh, which sets sudo_cmd
# 8-bit locales the archive tests read old 8-bit strings through: Windows-1252 (the usual
# Western code page) and EUC-JP (a double-byte one). Sourced by setup.sh; idempotent.
for kalo_locale in en_US.CP1252:en_US:CP1252 ja_JP.EUC-JP:ja_JP:EUC-JP; do
  IFS=: read -r kalo_name kalo_source kalo_charmap <<<"$kalo_locale"
  if ! locale -a 2>/dev/null | grep -qix "$(echo "$kalo_name" | tr -d '-')" &&
     ! locale -a 2>/dev/null | grep -qix "$kalo_name"; then
    echo "setup: generating locale $kalo_name"
    "${sudo_cmd[@]}" localedef -i "$kalo_source" -f "$kalo_charmap" "$kalo_name" || true
  fi
done
unset kalo_locale kalo_name kalo_source kalo_charmap
