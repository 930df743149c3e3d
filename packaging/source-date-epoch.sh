# The time that every release file carries, for scripts that source this:
# SOURCE_DATE_EPOCH as given, else the time of the last commit of the
# folder named. Exports it; fails, saying why, where neither is there (a
# tarball without the variable).
#   source packaging/source-date-epoch.sh; dialvane_source_date_epoch FOLDER
dialvane_source_date_epoch() {
  if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git -C "$1" log -1 --format=%ct 2>/dev/null) && [[ -n $SOURCE_DATE_EPOCH ]] || {
      echo "set SOURCE_DATE_EPOCH: $1 is no git checkout with a commit" >&2
      return 1
    }
  fi
  export SOURCE_DATE_EPOCH
}
