# Shared by the checks against other programs; sourced, not run.

# khal_conf FILE NAME PATH: a khal configuration of one calendar NAME kept in
# the vdir PATH, with ISO dates and 24-hour times, as the checks read them.
khal_conf() {
  cat >"$1" <<EOF
[calendars]
[[$2]]
path = $3
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
EOF
}
